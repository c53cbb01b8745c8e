// Feeds arbitrary bytes to the save-file reader: it must reject or accept
// them without ever faulting, and what it accepts must write back readably.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/save/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto d = qs::game::SaveData::FromJsonText(text)) {
    const std::string again = d->ToJsonText();
    if (!qs::game::SaveData::FromJsonText(again)) __builtin_trap();
  }
  return 0;
}
