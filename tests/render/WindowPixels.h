#pragma once
// What a window shows, read back from the X server (kept apart from the
// tests: the X headers define names such as None and Bool that gtest uses).

#include <SDL2/SDL.h>

#include <optional>

namespace qs::test {

struct WindowPixel {
  int r, g, b;
};

// The pixel at the middle of the window as the display server holds it, or
// nothing when the window is not an X11 one or not on screen.
std::optional<WindowPixel> WindowCentrePixel(SDL_Window* window);

}  // namespace qs::test
