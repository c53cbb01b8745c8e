// What a game-services plugin hands the game: texts (error texts, status
// names) and the library file itself. The first byte picks the reader: the
// text copy and the status comparison, or the ELF check made before a
// library is opened. Neither may read past the bytes, fault, or keep more
// than the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/core/ElfCheck.h"
#include "engine/core/Log.h"
#include "game/services/PluginCallThread.h"
#include "game/services/ServiceText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qs::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] & 1) {
    // As the loader sees a file: the bytes, and a size that may claim more.
    const uint64_t claimed = rest.size() + (data[0] >> 1) * uint64_t(4096);
    (void)CheckElfImage(rest, rest.size());
    (void)CheckElfImage(rest, claimed);
    return 0;
  }
  // A text ends where the plugin's NUL is; the copy is cut at the cap.
  const std::string text(reinterpret_cast<const char*>(rest.data()), rest.size());
  const std::string kept = game::PluginCallThread::CopyText(text.c_str());
  if (kept.size() > game::PluginCallThread::kMaxTextBytes + 64) std::abort();
  (void)game::EqualsIgnoreCase(kept, "Success");
  Log::Warning("[GameServices] " + kept);
  return 0;
}
