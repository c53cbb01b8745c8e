#pragma once

#include <unistd.h>
// A world drawn by the SDL backend offscreen, and a reader for the PNG it writes.
#ifdef QS_TEST_SDL

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace qs::test {

struct Rgb {
  int r, g, b;
};

// A PNG read back into memory.
class Png {
 public:
  explicit Png(const std::string& path) {
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Png() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool Ok() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  // x from the left, y from the top, as image viewers show it.
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline int ColourDistance(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
inline Rgb HexRgb(uint32_t v) { return {int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF)}; }

class SdlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    SdlPlatformOptions o;
    o.headless = true;
    o.assetsDir = QS_ASSETS_DIR;
    platform = SdlPlatform::Create(o);
    ASSERT_TRUE(platform) << "the SDL backend must start offscreen";
    world.assetsDir = QS_ASSETS_DIR;
    world.SetPlatform(platform.get());
    world.SetScreenSize(platform->DrawableSize());
    world.time().SetFixedStep(1.0f / 60.0f);
  }
  void TearDown() override { world.SetPlatform(nullptr); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
  std::string Shot(const std::string& name) {
    // One file per process: ctest runs the cases of this suite side by side.
    const auto path = (std::filesystem::temp_directory_path() /
                       ("qs_render_" + name + "_" + std::to_string(::getpid()) + ".png"))
                          .string();
    EXPECT_TRUE(platform->SaveScreenshot(path));
    return path;
  }

  // Declared before the platform: objects are freed after the backend is gone
  // only if the world outlives it, which we avoid by resetting in TearDown.
  World world;
  std::unique_ptr<SdlPlatform> platform;
};

}  // namespace qs::test

#endif
