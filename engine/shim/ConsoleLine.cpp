#include "engine/shim/ConsoleLine.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, qs_console_line, (int level, const char* text, int length), {
  var line = UTF8ToString(text, length);
  var out = [console.log, console.info, console.warn, console.error][level] || console.log;
  out.call(console, line);
});
EM_JS(int, qs_console_debug_asked, (), {
  try {
    return new URLSearchParams(self.location.search).get("debug") === "1" ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on
#endif

namespace qs {

#ifdef __EMSCRIPTEN__
LogLevel DefaultConsoleLevel() { return qs_console_debug_asked() ? LogLevel::Debug : LogLevel::Info; }

void WriteConsoleLine(LogLevel level, const char*, std::string_view text) {
  qs_console_line(int(level), text.data(), int(text.size()));
}
#else
LogLevel DefaultConsoleLevel() { return LogLevel::Debug; }

void WriteConsoleLine(LogLevel, const char* levelName, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\n", levelName, int(text.size()), text.data());
}
#endif

}  // namespace qs
