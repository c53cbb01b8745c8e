// A window shows what an off-screen image holds now: the picture is read
// back from the display server, not from a screenshot (which draws the frame
// again before reading and so cannot see a frame the window skipped). Runs
// when there is a display (ctest runs it under xvfb-run); skipped otherwise.
#if defined(QS_TEST_SDL) && defined(QS_TEST_X11)

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/video/RenderTexture.h"
#include "render/SdlFixture.h"
#include "render/WindowPixels.h"

namespace qs::test {
namespace {

class WindowedImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RegisterEngineComponents();
    SdlPlatformOptions o;
    o.width = 160;
    o.height = 160;
    o.assetsDir = QS_ASSETS_DIR;
    platform = SdlPlatform::Create(o);
    ASSERT_TRUE(platform) << "the SDL backend must open a window on the display";
    world.assetsDir = QS_ASSETS_DIR;
    world.SetPlatform(platform.get());
    world.SetScreenSize(platform->DrawableSize());
  }
  void TearDown() override {
    world.SetPlatform(nullptr);
    image.reset();
    platform.reset();
  }
  void Step() {
    world.Step(1.0f / 60.0f);
    SDL_Delay(5);
  }
  // Steps frames (no input at all) until the window's middle shows `c`, for
  // up to `frames` frames.
  bool ShowsWithin(Rgb c, int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      if (auto px = WindowCentrePixel(platform->Window());
          px && ColourDistance({px->r, px->g, px->b}, c) <= 12)
        return true;
    }
    return false;
  }
  static std::vector<uint8_t> Picture(Rgb c) {
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = uint8_t(c.r);
      px[i + 1] = uint8_t(c.g);
      px[i + 2] = uint8_t(c.b);
      px[i + 3] = 255;
    }
    return px;
  }

  World world;
  std::unique_ptr<SdlPlatform> platform;
  std::shared_ptr<RenderTexture> image;
};

TEST_F(WindowedImageTest, ANewPictureReachesTheWindowWithNoInput) {
  // A sprite over the whole view showing an off-screen image, as the
  // tutorial panel shows its video.
  const char* scene = R"({"objects": [
    {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
    {"name": "screen", "components": [{"type": "Sprite", "texture": "WindowTestImage", "size": [40, 40]}]}
  ]})";
  ASSERT_TRUE(SceneLoader::LoadSceneText(world, scene, "window.json"));
  image = RenderTexture::Create("WindowTestImage", 8, 8);
  std::vector<uint8_t> px = Picture({255, 0, 0});
  ASSERT_TRUE(image->SwapPixels(px));
  ASSERT_TRUE(ShowsWithin({255, 0, 0}, 200)) << "the window never showed the first picture";
  // Let the window's own events (mapping, exposure, focus) pass: each of
  // them forces a redraw, which would hide a frame skipped for looking the same.
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_GE(platform->StillFrames(), 8) << "the picture stood still, so the window skips frames now";

  // Each new picture is drawn, as a playing video's frames are.
  for (Rgb c : {Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 0}}) {
    px = Picture(c);
    ASSERT_TRUE(image->SwapPixels(px));
    EXPECT_TRUE(ShowsWithin(c, 10)) << "the window still shows the last picture drawn, not " << c.r << ","
                                    << c.g << "," << c.b;
  }
}

}  // namespace
}  // namespace qs::test

#endif
