#pragma once
// What the window platform module exports (engine/backend/sdl): a version
// of this interface, checked before anything else is called, and a function
// that starts the platform.

namespace qs {
class Platform;
struct WindowPlatformOptions;
}  // namespace qs

// Bumped whenever Platform, WindowPlatformOptions or what the module takes
// from the executable change shape.
#define QS_WINDOW_MODULE_VERSION 1
#define QS_WINDOW_MODULE_VERSION_SYMBOL "qs_window_module_version"
#define QS_WINDOW_MODULE_CREATE_SYMBOL "qs_window_module_create"
#define QS_WINDOW_MODULE_FILE "qs_platform_sdl.so"

extern "C" {
using QsWindowModuleVersionFn = int (*)();
// A new platform owned by the caller, or null (with a log line).
using QsWindowModuleCreateFn = qs::Platform* (*)(const qs::WindowPlatformOptions* options);
}
