// Feeds arbitrary bytes to the settings loader as if they were settings.json.
// Beyond not crashing: whatever it accepts must survive being written and
// read back unchanged, or a save would quietly alter the player's settings.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qs::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qs::SettingsStore store;
  if (!store.LoadFromText(text, "fuzz input")) {
    if (!store.AllValues().empty()) std::abort();  // a rejected file must leave nothing behind
    return 0;
  }
  const auto again = qs::SettingsStore::Parse(store.ToText());
  if (!again || *again != store.AllValues()) std::abort();
  return 0;
}
