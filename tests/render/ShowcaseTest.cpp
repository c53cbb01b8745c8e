// The showcase drawn offscreen by the SDL backend, checked pixel by pixel
// at places whose colour the scene fixes.
#ifdef QS_TEST_SDL

#include <cmath>

#include "render/SdlFixture.h"

namespace qs::test {
namespace {

constexpr uint32_t kBackground = 0x1B2233, kTile = 0xF4DDA8, kLetter = 0x2B2F3A, kCream = 0xF5E9D0;

class ShowcaseTest : public SdlRenderTest {
 protected:
  void SetUp() override {
    SdlRenderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(world.LoadBuildList(QS_ASSETS_DIR));
    ASSERT_TRUE(world.LoadSceneImmediate("Showcase"));
    Step();
    png = std::make_unique<Png>(Shot("showcase"));
    ASSERT_TRUE(png->Ok());
  }
  bool Near(int x, int y, uint32_t hex, int tolerance = 24) const {
    return ColourDistance(png->At(x, y), HexRgb(hex)) <= tolerance;
  }
  int CountNear(int x0, int y0, int x1, int y1, uint32_t hex) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Near(x, y, hex, 40);
    return n;
  }
  std::unique_ptr<Png> png;
};

// Main camera: 60 pixels per unit, world (0, 0) at pixel (270, 480), y up.
TEST_F(ShowcaseTest, PixelsSitWhereTheSceneSaysAndTheyShould) {
  ASSERT_EQ(png->Width(), 540);
  ASSERT_EQ(png->Height(), 960);
  struct Probe {
    const char* what;
    int x, y;
    uint32_t colour;
  };
  const Probe probes[] = {
      {"background far from everything", 10, 470, kBackground},
      // Tile W: x 30..114, y 198..282, corner radius 15.6 px centred at (45.6, 213.6).
      {"tile body left of the letter", 40, 240, kTile},
      {"inside the rounded corner", 37, 205, kTile},
      {"outside the rounded corner", 32, 200, kBackground},
      {"square bounding box corner is cut away", 31, 199, kBackground},
      // Sorting: blue (order 2) over green (1) over red (0), created in the reverse order.
      {"blue over green", 153, 660, 0x5DA9E9},
      {"green over red", 111, 660, 0x7FD1B9},
      // Depth: the nearer square is drawn over the farther one.
      {"near over far", 384, 650, 0xF6BD60},
      {"far square alone", 430, 620, 0x9D8DF1},
      // The badge camera: twice the zoom, only layer 5.
      {"badge", 100, 768, 0x2C3A55},
      // The canvas button: 280 x 75 px, 55 px above the bottom, pill-shaped.
      {"button", 150, 867, 0xF6BD60},
      {"outside the button's round end", 131, 831, kBackground},
      {"sprite centre (its star)", 450, 525, 0xFFF6E0},
  };
  for (const Probe& p : probes) {
    const Rgb c = png->At(p.x, p.y);
    EXPECT_TRUE(Near(p.x, p.y, p.colour))
        << p.what << " at " << p.x << "," << p.y << " is " << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(ShowcaseTest, TextIsDrawn) {
  EXPECT_GT(CountNear(100, 40, 440, 115, kCream), 800) << "title";
  EXPECT_GT(CountNear(40, 205, 104, 275, kLetter), 150) << "letter W on its tile";
  EXPECT_GT(CountNear(200, 845, 340, 895, kLetter), 100) << "button label";
  EXPECT_GT(CountNear(110, 750, 430, 786, kCream), 200) << "badge text through the second camera";
}

TEST_F(ShowcaseTest, EdgesAreFeatheredAndOnlyEdges) {
  // The coral disc: centre (204, 375), radius 39 px. Blended pixels ring its
  // edge all the way round, and nowhere else.
  const Rgb disc = HexRgb(0xF28482), bg = HexRgb(kBackground);
  int edgeBlends = 0, strayBlends = 0;
  for (int y = 375 - 45; y <= 375 + 45; ++y)
    for (int x = 204 - 45; x <= 204 + 45; ++x) {
      const float d = std::hypot(float(x) + 0.5f - 204, float(y) + 0.5f - 375);
      const Rgb c = png->At(x, y);
      const bool blend = ColourDistance(c, disc) > 30 && ColourDistance(c, bg) > 30;
      if (d > 37.5f && d < 40.5f)
        edgeBlends += blend;
      else
        strayBlends += blend;
    }
  EXPECT_GT(edgeBlends, 120);  // most of the ~245 edge pixels
  EXPECT_EQ(strayBlends, 0);
}

TEST_F(ShowcaseTest, ABusyFrameTakesAFewDrawCalls) {
  // Shapes and text share the glyph atlas on GPU renderers. (The software
  // renderer copies upright glyphs one by one: its count means little.)
  if (platform->RendererName() == "software") GTEST_SKIP() << "draw calls are blits on the software renderer";
  EXPECT_GT(platform->LastDrawCalls(), 0);
  EXPECT_LE(platform->LastDrawCalls(), 8) << platform->RendererName();
}

TEST_F(ShowcaseTest, AnUnchangedFrameIsNotDrawnAgain) {
  Step();
  EXPECT_EQ(platform->StillFrames(), 1);
  world.Find("Disc")->SetActive(false);
  Step();
  EXPECT_EQ(platform->StillFrames(), 0);
  Png after(Shot("showcase_changed"));
  ASSERT_TRUE(after.Ok());
  EXPECT_LE(ColourDistance(after.At(204, 375), HexRgb(kBackground)), 24);  // the disc is gone
}

}  // namespace
}  // namespace qs::test

#endif
