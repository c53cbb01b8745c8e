// Canvas scaling and rectangle layout.
#include <gtest/gtest.h>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"

namespace qs {
namespace {

TEST(CanvasScale, MatchesWidthHeightOrInBetween) {
  struct Case {
    Vec2 screen;
    float match, scale;
  };
  const Case cases[] = {
      {{540, 960}, 0, 0.5f},  // same aspect: any match gives the same
      {{540, 960}, 1, 0.5f},
      {{1080, 960}, 0, 1.0f},            // wide screen, width rules
      {{1080, 960}, 1, 0.5f},            // height rules
      {{1080, 960}, 0.5f, 0.70710678f},  // the geometric middle
      {{0, 0}, 0.5f, 1.0f},              // no screen yet
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaleFactor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(RectTransformLayout, AnchorsPivotOffsetAndSize) {
  const Rect parent{0, 0, 1000, 500};
  struct Case {
    const char* what;
    Vec2 aMin, aMax, pivot, pos, size;
    Rect expected;
  };
  const Case cases[] = {
      {"centred point anchor", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
      {"bottom-left pivot at top-right anchor",
       {1, 1},
       {1, 1},
       {0, 0},
       {-10, -20},
       {100, 50},
       {990, 480, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, {20, 10, 960, 480}},
      {"stretched width, fixed height at the bottom",
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 30},
       {0, 80},
       {0, 30, 1000, 80}},
      {"offset stretch", {.25f, 0}, {.75f, 1}, {0, 0}, {10, 0}, {0, 0}, {260, 0, 500, 500}},
  };
  for (const Case& c : cases) {
    RectTransform t;
    t.anchorMin = c.aMin;
    t.anchorMax = c.aMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.pos;
    t.sizeDelta = c.size;
    EXPECT_EQ(t.RectIn(parent), c.expected) << c.what;
  }
}

struct CanvasTest : ::testing::Test {
  NullPlatform platform{{540, 960}};
  World world;
  Canvas* canvas = nullptr;
  void SetUp() override {
    world.SetPlatform(&platform);
    world.SetScreenSize(platform.DrawableSize());
    canvas = world.CreateObject("canvas")->AddComponent<Canvas>();  // 1080 x 1920 reference: half scale
  }
  RectTransform* Element(const char* name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
    auto* t = world.CreateObject(name, parent)->AddComponent<RectTransform>();
    t->anchorMin = aMin;
    t->anchorMax = aMax;
    t->anchoredPosition = pos;
    t->sizeDelta = size;
    return t;
  }
};

TEST_F(CanvasTest, ChildrenLayOutInsideTheirParentsAndScalesCompose) {
  auto* panel = Element("panel", &canvas->gameObject(), {0, 0}, {1, 1}, {0, 0}, {-80, -80});
  auto* badge = Element("badge", &panel->gameObject(), {1, 1}, {1, 1}, {0, 0}, {100, 100});
  EXPECT_EQ(canvas->Size(), (Vec2{1080, 1920}));
  EXPECT_EQ(panel->CanvasRect(), (Rect{40, 40, 1000, 1840}));
  EXPECT_EQ(badge->CanvasRect(), (Rect{990, 1830, 100, 100}));
  EXPECT_EQ(badge->ScreenRect(), (Rect{495, 915, 50, 50}));
  // Scaling the panel about its pivot (its centre) moves and shrinks the badge with it.
  panel->gameObject().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(panel->CanvasRect(), (Rect{290, 500, 500, 920}));
  EXPECT_EQ(badge->CanvasRect(), (Rect{765, 1395, 50, 50}));
  // A plain object in between passes its parent's rectangle on.
  GameObject* group = world.CreateObject("group", &canvas->gameObject());
  auto* inGroup = Element("inGroup", group, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  EXPECT_EQ(inGroup->CanvasRect(), (Rect{-5, -5, 10, 10}));
  // Outside any canvas there is no layout.
  EXPECT_EQ(Element("loose", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0})->CanvasRect(), (Rect{}));
}

TEST_F(CanvasTest, TheSafeAreaFitterFollowsThePlatform) {
  platform.SetSafeArea({0, 40, 540, 880});  // a notch above, a bar below
  auto* safe = Element("safe", &canvas->gameObject(), {0.2f, 0.2f}, {0.4f, 0.4f}, {0, 0}, {5, 5});
  auto* fit = safe->gameObject().AddComponent<SafeAreaFitter>();
  auto* top = Element("top", &safe->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 100});
  top->pivot = {0.5f, 1};
  const Rect whole{0, 0, 1080, 1920}, safeArea{0, 80, 1080, 1760};
  struct Case {
    PlatformKind kind;
    bool mobileOnly;
    Rect expected;  // the element's own anchors and offsets never count
  };
  const Case cases[] = {
      {PlatformKind::Mobile, true, safeArea},
      {PlatformKind::Desktop, true, whole},
      {PlatformKind::Web, true, whole},
      {PlatformKind::Desktop, false, safeArea},
  };
  for (const Case& c : cases) {
    platform.SetKind(c.kind);
    fit->mobileOnly = c.mobileOnly;
    EXPECT_EQ(safe->CanvasRect(), c.expected) << int(c.kind) << " mobileOnly " << c.mobileOnly;
    EXPECT_EQ(top->CanvasRect(), (Rect{0, c.expected.y + c.expected.h - 100, 1080, 100}));
  }
  // The device turns: the next layout follows the new safe area.
  platform.SetKind(PlatformKind::Mobile);
  fit->mobileOnly = true;
  platform.SetDrawableSize({960, 540});
  platform.SetSafeArea({40, 0, 880, 540});
  world.Step(1.0f / 60);  // the frame reads the new drawable size
  const Vec2 size = canvas->Size();
  EXPECT_NEAR(safe->CanvasRect().x, 40 / canvas->ScaleFactor(), 0.01f);
  EXPECT_NEAR(safe->CanvasRect().w, size.x - 80 / canvas->ScaleFactor(), 0.01f);
}

}  // namespace
}  // namespace qs
