// The two pointer cursors: who hides the system cursor, where the image's
// pivot lands, and how fast both follow the pointer on real time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/pointer/CursorManager.h"
#include "game/pointer/EditorRecordingFingerCursor.h"

namespace qs::game {
namespace {

constexpr float kDt = 1.0f / 60;

struct Pointers : ::testing::Test {
  NullPlatform platform{{1920, 1080}};  // the overlays' reference size: scale factor 1
  std::unique_ptr<World> world = std::make_unique<World>();
  void SetUp() override {
    world->SetPlatform(&platform);
    world->SetScreenSize(platform.DrawableSize());
    world->time().SetFixedStep(kDt);
    world->assetsDir = QS_ASSETS_DIR;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world->Step(kDt);
  }
  EditorRecordingFingerCursor* Finger(std::function<void(EditorRecordingFingerCursor&)> configure = {}) {
    // Fields are scene data: set before the component wakes, as a scene load does.
    world->BeginCreationBatch();
    auto* f = world->CreateObject("Finger")->AddComponent<EditorRecordingFingerCursor>();
    f->enableOnlyInEditor = false;
    if (configure) configure(*f);
    world->EndCreationBatch();
    return f;
  }
};

TEST_F(Pointers, InAShippedBuildTheFingerSwitchesItselfOffAndLeavesTheCursorAlone) {
  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Mobile, PlatformKind::Headless}) {
    platform.SetKind(kind);
    auto* f = Finger([](EditorRecordingFingerCursor& c) { c.enableOnlyInEditor = true; });
    EXPECT_FALSE(f->enabled());
    EXPECT_FALSE(f->CursorStateApplied());
    EXPECT_TRUE(platform.CursorVisible());
    EXPECT_FALSE(world->Find("FingerPointerCanvas"));
    world->Destroy(&f->gameObject());
    Step();
  }
  platform.SetKind(PlatformKind::Editor);
  auto* f = Finger([](EditorRecordingFingerCursor& c) { c.enableOnlyInEditor = true; });
  EXPECT_TRUE(f->IsActiveForCurrentRuntime());
  EXPECT_FALSE(platform.CursorVisible());
  // Gone again, it shows the cursor it hid.
  world->Destroy(&f->gameObject());
  Step();
  EXPECT_TRUE(platform.CursorVisible());
}

TEST_F(Pointers, TheFingerHotspotIsClampedToItsBaseSize) {
  struct Case {
    Vec2 hotspot, pivot;
  };
  const Case cases[] = {
      {{0, 0}, {0, 1}}, {{64, 32}, {0.5f, 0.75f}}, {{500, -20}, {1, 1}}, {{-5, 900}, {0, 0}}};
  for (const Case& c : cases) {
    auto* f = Finger([&](EditorRecordingFingerCursor& e) {
      e.useSpriteNativeSize = false;
      e.customBaseSizePixels = {128, 128};
      e.hotspotPixels = c.hotspot;
      e.sizeMultiplier = 2;
    });
    EXPECT_EQ(f->Overlay().rect->pivot, c.pivot) << c.hotspot.x << "," << c.hotspot.y;
    EXPECT_EQ(f->Overlay().rect->sizeDelta, (Vec2{256, 256}));
    world->Destroy(&f->gameObject());
    Step();
  }
}

TEST_F(Pointers, TheFingerUsesTheSpritesOwnSize) {
  auto* f = Finger();  // images/finger.png, drawn by tools/images/make_pointers.py
  EXPECT_EQ(f->Overlay().rect->sizeDelta, (Vec2{128, 128}));
}

TEST_F(Pointers, TheFingerClosesTheGapExponentiallyOrSitsOnThePointer) {
  struct Case {
    float speed, share;  // of the gap closed in one 60 Hz frame
  };
  const Case cases[] = {{20, 1 - std::exp(-20.0f / 60)}, {0, 1}};
  for (const Case& c : cases) {
    world->input().InjectPointerMove({100, 100});
    Step();
    auto* f = Finger([&](EditorRecordingFingerCursor& e) { e.smoothSpeed = c.speed; });
    Step();  // the first update after a build starts on the pointer
    EXPECT_EQ(f->SmoothedScreenPosition().x, 100);
    world->input().InjectPointerMove({200, 100});
    Step();
    EXPECT_NEAR(f->SmoothedScreenPosition().x, 100 + 100 * c.share, 0.01f) << "speed " << c.speed;
    world->Destroy(&f->gameObject());
    Step();
  }
  EXPECT_NEAR(1 - std::exp(-20.0f / 60), 0.28f, 0.005f);
}

TEST_F(Pointers, TheFingerKeepsMovingWhileGameTimeIsStopped) {
  auto* f = Finger([](EditorRecordingFingerCursor& e) { e.smoothSpeed = 0; });
  world->time().SetTimeScale(0);
  world->input().InjectPointerMove({300, 40});
  Step(2);
  EXPECT_EQ(f->SmoothedScreenPosition().x, 300);
  world->input().InjectTouchDown(1, {300, 40});
  Step(30);
  EXPECT_NEAR(f->CurrentClickScale(), 1.12f, 0.01f) << "a held touch grows the finger";
}

struct Cursor : Pointers {
  CursorManager* Make() {
    world->BeginCreationBatch();
    auto* c = world->CreateObject("Cursor")->AddComponent<CursorManager>();
    world->EndCreationBatch();
    return c;
  }
};

TEST_F(Cursor, ReplacesTheSystemCursorAndComesBackToItWhenGone) {
  CursorManager* c = Make();
  EXPECT_FALSE(platform.CursorVisible());
  ASSERT_TRUE(world->Find("CursorCanvas") || c->Overlay().canvas);
  EXPECT_FALSE(c->Overlay().image->raycastTarget) << "never catches the pointer";
  EXPECT_EQ(c->Overlay().rect->sizeDelta, (Vec2{32, 32})) << "its height on a window 1080 px tall";
  // A second manager (a reloaded scene's) removes itself and keeps the first overlay.
  CursorManager* again = Make();
  (void)again;
  Step();
  EXPECT_EQ(CursorManager::Instance(), c);
  EXPECT_EQ(world->FindObjectsOfType<Canvas>().size(), 1u);
  world->Destroy(&c->gameObject());
  Step();
  EXPECT_TRUE(platform.CursorVisible());
}

TEST_F(Cursor, ClosesAQuarterOfTheGapPerFrameAt60Hz) {
  CursorManager* c = Make();
  world->input().InjectPointerMove({400, 400});
  Step();  // the first sighting puts it on the pointer
  EXPECT_EQ(c->SmoothPosition().x, 400);
  world->input().InjectPointerMove({800, 400});
  Step();
  EXPECT_NEAR(c->SmoothPosition().x, 500, 0.01f);
  Step();
  EXPECT_NEAR(c->SmoothPosition().x, 575, 0.01f);
}

TEST_F(Cursor, AHeldTouchShrinksItTowardTheClickScale) {
  CursorManager* c = Make();
  c->baseScale = 2;
  world->input().InjectTouchDown(1, {100, 100});
  Step(120);
  EXPECT_NEAR(c->Overlay().imageObject->LocalScale().x, 0.85f * 2, 0.001f) << "the overlay does the rest";
  EXPECT_TRUE(c->IsPressed());
}

// What the player sees: the cursor's height in window pixels, one scale for
// every window shape (the overlay's, never the overlay's twice).
TEST_F(Cursor, ItsDrawnHeightFollowsTheWindowHeightOnly) {
  struct Case {
    Vec2 window;
    float height;
  };
  for (const Case& c : std::vector<Case>{{{1920, 1080}, 32},
                                         {{1080, 1920}, 56.9f},
                                         {{540, 960}, 28.4f},
                                         {{412, 915}, 27.1f},
                                         {{915, 412}, 12.2f}}) {
    SCOPED_TRACE(std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y)));
    world = std::make_unique<World>();
    platform.SetDrawableSize(c.window);
    SetUp();
    CursorManager* m = Make();
    world->input().InjectPointerMove({100, 100});
    Step(120);
    const float drawn = m->Overlay().rect->sizeDelta.y * m->Overlay().imageObject->LocalScale().y *
                        m->Overlay().canvas->ScaleFactor();
    EXPECT_NEAR(drawn, c.height, 0.1f);
    world.reset();
  }
}

TEST_F(Cursor, GoesWhenTheMouseLeavesTheWindowAndComesBackWhereItEnters) {
  CursorManager* c = Make();
  world->input().InjectPointerMove({400, 400});
  Step();
  ASSERT_TRUE(c->Overlay().imageObject->activeSelf());
  world->input().InjectPointerLeave();
  Step();
  EXPECT_FALSE(c->Overlay().imageObject->activeSelf()) << "not parked at the edge";
  world->input().InjectPointerMove({1200, 700});  // moving in brings it back
  Step();
  EXPECT_TRUE(c->Overlay().imageObject->activeSelf());
  EXPECT_EQ(c->SmoothPosition().x, 1200) << "at the mouse, not gliding in from where it left";
  world->input().InjectPointerLeave();
  Step();
  world->input().InjectPointerEnter();
  Step();
  EXPECT_TRUE(c->Overlay().imageObject->activeSelf());
}

TEST_F(Cursor, AStartWithoutACursorGetsOne) {
  CursorManager::EnsureInstance(*world);
  CursorManager* first = CursorManager::Instance();
  ASSERT_NE(first, nullptr) << "a scene without a cursor of its own gets one";
  EXPECT_EQ(first->hotspot, (Vec2{4, 4}));
  CursorManager::EnsureInstance(*world);
  Step();
  EXPECT_EQ(CursorManager::Instance(), first);
  EXPECT_EQ(world->FindObjectsOfType<CursorManager>().size(), 1u);
}

TEST_F(Cursor, PhonesKeepTheirTouchesWithoutACursor) {
  platform.SetKind(PlatformKind::Mobile);
  Make();
  CursorManager::EnsureInstance(*world);
  Step();
  EXPECT_FALSE(CursorManager::Instance());
  EXPECT_TRUE(platform.CursorVisible());
}

}  // namespace
}  // namespace qs::game
