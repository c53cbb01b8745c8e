#pragma once
// Where the log's console lines go. A desktop process writes them to stderr
// as "level: text". A browser page has a console with a method per level:
// each line goes to the one of its level (debug as console.log, info as
// console.info, warning as console.warn, error as console.error), so the
// page's console can be filtered by level and only real warnings show as
// warnings.

#include <string_view>

#include "engine/core/Log.h"

namespace qs {

// The console level a process starts with: Debug on a desktop; in a browser,
// Info unless the page's address asks for ?debug=1.
LogLevel DefaultConsoleLevel();
void WriteConsoleLine(LogLevel level, const char* levelName, std::string_view text);

}  // namespace qs
