// Feeds arbitrary bytes to the script reader: it must accept or refuse them
// with a message naming a line, never fault, and never accept a command that
// would run for ever or a cell beyond the board range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs::app;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = ParseScript(text, error);
  if (!script) {
    if (error.rfind("line ", 0) != 0 && error.find("bytes") == std::string::npos) std::abort();
    return 0;
  }
  for (const ScriptCommand& c : script->commands) {
    if (!(c.seconds >= 0 && c.seconds <= kMaxScriptSeconds)) std::abort();
    if (c.count < 0) std::abort();
    if (c.kind == ScriptCommand::Kind::Frames && c.count > kMaxScriptFrames) std::abort();
    if (c.cells.size() > kMaxDragCells) std::abort();
    for (const auto& cell : c.cells)
      if (cell.x < -100000 || cell.x > 100000 || cell.y < -100000 || cell.y > 100000) std::abort();
  }
  return 0;
}
