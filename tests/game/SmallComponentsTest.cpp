// Button click effects and the one-line menu actions.
#include <gtest/gtest.h>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/components/CameraCullingToggle.h"
#include "game/components/Fullscreen.h"
#include "game/components/Info.h"
#include "game/components/Quit.h"
#include "game/components/UIButtonTweenEffects.h"

namespace qs::game {
namespace {

constexpr float kDt = 1.0f / 60;

struct Small : ::testing::Test {
  NullPlatform platform;
  World world;
  void SetUp() override {
    world.SetPlatform(&platform);
    world.time().SetFixedStep(kDt);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  UIButtonTweenEffects* EffectButton() {
    GameObject* o = world.CreateObject("Button");
    o->SetLocalScale({2, 2, 1});
    o->AddComponent<Button>();
    return o->AddComponent<UIButtonTweenEffects>();
  }
};

TEST_F(Small, AZoomGoesOutAndBackToTheBaseScale) {
  UIButtonTweenEffects* fx = EffectButton();
  GameObject& o = fx->gameObject();
  o.GetComponent<Button>()->Click();
  Step(5);  // halfway (0.075 s) is near the top
  EXPECT_GT(o.LocalScale().x, 2.15f);
  Step(10);
  EXPECT_FLOAT_EQ(o.LocalScale().x, 2);
  EXPECT_FALSE(world.tweens().IsTweening(fx->TweenId()));
}

TEST_F(Small, AZeroLengthZoomStillAnimatesForTwoTinyHalves) {
  UIButtonTweenEffects* fx = EffectButton();
  fx->zoomDuration = 0;
  fx->OnClickZoom();
  EXPECT_TRUE(world.tweens().IsTweening(fx->TweenId()));
  EXPECT_NEAR(fx->LastTween().Duration(), 0.0002f, 1e-6f);
  Step();
  EXPECT_FLOAT_EQ(fx->gameObject().LocalScale().x, 2);
  EXPECT_FALSE(world.tweens().IsTweening(fx->TweenId()));
}

TEST_F(Small, ASecondClickDuringAZoomRestartsItFromTheBaseScale) {
  UIButtonTweenEffects* fx = EffectButton();
  fx->OnClickPlay();
  Step(4);
  ASSERT_GT(fx->gameObject().LocalScale().x, 2.05f);
  fx->OnClickPlay();
  EXPECT_FLOAT_EQ(fx->gameObject().LocalScale().x, 2) << "back at the base before the new zoom";
  EXPECT_EQ(world.tweens().ActiveCount(), 1) << "the first zoom was killed";
  Step(20);
  EXPECT_FLOAT_EQ(fx->gameObject().LocalScale().x, 2);
}

TEST_F(Small, ARotationIsAFurtherFullTurn) {
  UIButtonTweenEffects* fx = EffectButton();
  fx->gameObject().SetLocalEulerAngles({0, 0, 30});
  fx->OnClickRotate();
  Step(8);
  const float mid = fx->gameObject().LocalEulerAngles().z;
  EXPECT_GT(mid, 200) << "the long way round, not the shortest";
  Step(20);
  EXPECT_NEAR(fx->gameObject().LocalEulerAngles().z, 390, 0.01f);
}

TEST_F(Small, TheClickDelayLocksTheButtonAndDisablingNeverLeavesItLocked) {
  UIButtonTweenEffects* fx = EffectButton();
  auto* b = fx->gameObject().GetComponent<Button>();
  fx->interactableDelay = 0.5f;
  b->Click();
  EXPECT_FALSE(b->interactable);
  world.time().SetTimeScale(0);  // the delay runs on real time
  Step(31);
  EXPECT_TRUE(b->interactable);
  b->Click();
  EXPECT_FALSE(b->interactable);
  fx->SetEnabled(false);
  EXPECT_TRUE(b->interactable);
  EXPECT_EQ(b->onClick.ListenerCount(), 0u);
}

TEST_F(Small, TheLinkOpensOnlyItsOwnWebAddress) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://quillsong.example.com/", true},
      {"http://example.org/games?x=1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///local", false},
      {"https://example.com/a b", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  auto* info = world.CreateObject("Info")->AddComponent<Info>();
  for (const Case& c : cases) {
    info->url = c.url;
    const size_t before = platform.OpenedUrls().size();
    info->OpenPage();
    EXPECT_EQ(platform.OpenedUrls().size() - before, c.opens ? 1u : 0u) << c.url;
    if (c.opens) {
      EXPECT_EQ(platform.OpenedUrls().back(), c.url);
    }
  }
}

TEST_F(Small, DesktopBuildsShowTheSupportLinePhonesKeepTheirText) {
  // The label a DevInfoTextPlatformMessage for `url` leaves behind.
  const auto labelFor = [this](const char* url) {
    world.BeginCreationBatch();
    GameObject* o = world.CreateObject("DevInfo");
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("own text");
    o->AddComponent<DevInfoTextPlatformMessage>()->url = url;
    world.EndCreationBatch();
    return label;
  };
  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Web, PlatformKind::Mobile}) {
    platform.SetKind(kind);
    const TextLabel* label = labelFor("https://studio.quillsong.net/");
    if (kind == PlatformKind::Mobile)
      EXPECT_EQ(label->text(), "own text");
    else
      EXPECT_EQ(label->text(),
                std::string(DevInfoTextPlatformMessage::NonMobileMessage) + "https://studio.quillsong.net/");
  }
  // No real page configured: no line pointing at nothing.
  platform.SetKind(PlatformKind::Desktop);
  EXPECT_EQ(labelFor("https://quillsong.example/")->text(), "own text");
}

// Only a page someone could have put up is worth a button: addresses kept
// for examples and tests, and no address at all, are not.
TEST_F(Small, ARealWebAddressIsOneOutsideTheReservedNames) {
  const std::pair<const char*, bool> cases[] = {
      {"https://studio.quillsong.net/", true},
      {"http://games.example.co.uk/x", true},
      {"https://EXAMPLE.com/", false},
      {"https://quillsong.example/", false},
      {"https://www.example.org/about", false},
      {"https://user@example.net:8080/", false},
      {"https://shop.test/", false},
      {"https://a.invalid", false},
      {"http://localhost:8000/", false},
      {"https://intranet/", false},
      {"ftp://studio.quillsong.net/", false},
      {"", false},
  };
  for (const auto& [url, real] : cases) EXPECT_EQ(IsRealWebAddress(url), real) << url;
}

TEST_F(Small, FullscreenFlipsAndQuitSavesFirst) {
  auto* f = world.CreateObject("Full")->AddComponent<Fullscreen>();
  f->Toggle();
  EXPECT_TRUE(platform.Fullscreen());
  f->Toggle();
  EXPECT_FALSE(FullscreenResolutionFix::IsFullscreenActiveNow(world));

  struct QuitWatcher : Component {
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
  };
  auto* watcher = world.CreateObject("Watcher")->AddComponent<QuitWatcher>();
  auto* q = world.CreateObject("Quit")->AddComponent<Quit>();
  q->quitToggle();
  q->quitToggle();
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(watcher->quits, 1);
}

TEST_F(Small, TheCullingToggleSwitchesItsLayersOffAndOn) {
  GameObject* o = world.CreateObject("Cam");
  auto* cam = o->AddComponent<Camera>();
  cam->cullingMask = 0b0011;
  auto* t = o->AddComponent<CameraCullingToggle>();
  t->layerToToggle = 0b0110;
  world.input().InjectKeyDown("T");
  Step();
  EXPECT_EQ(cam->cullingMask, 0b0001u) << "shared bits: removed";
  world.input().InjectKeyUp("T");
  Step();
  t->Toggle();
  EXPECT_EQ(cam->cullingMask, 0b0111u) << "none shared: added";
}

}  // namespace
}  // namespace qs::game
