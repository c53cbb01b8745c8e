#pragma once
// The platform with a window (or an offscreen one that draws real pixels):
// SDL's backend (engine/backend/sdl). On the desktop it is a module loaded
// only when a run asks for a window or pixels, so a headless run never
// loads SDL and its seventy-odd libraries; where nothing can be loaded at
// run time (the browser) it is built in.

#include <memory>
#include <string>

#include "engine/core/Platform.h"

namespace qs {

struct WindowPlatformOptions {
  int width = 540, height = 960;  // window size in points; the drawable may have more pixels
  bool headless = false;          // offscreen, no window shown, no sound device
  std::string title = "Quillsong";
  std::string assetsDir = "assets";
};

// nullptr (with a log line) when the backend is missing or cannot open a
// window and a renderer.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowPlatformOptions& options);

}  // namespace qs
