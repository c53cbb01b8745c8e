// The screen fader: opening fade, the win transition with its ticking
// counter, level navigation with locks and the debounce, simple fades.
#include "tests/game/LevelsFixture.h"

namespace qs::game::test {
namespace {

class Fader : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    withFader = true;
    UseLevels(10);
  }
  // Opens a level and waits for the opening fade to end.
  void Open(const std::string& level) {
    Start(level);
    Seconds(1);
    ASSERT_EQ(F()->State(), FaderState::Idle);
  }
  ScreenOverlayFader* F() { return ScreenOverlayFader::Instance(); }
  float OverlayAlpha() { return F()->overlaySprite->GetColor().a; }
};

TEST_F(Fader, TheFirstSceneOpensCoveredAndFadesInSilently) {
  Start("Level_01");
  EXPECT_EQ(F()->State(), FaderState::FadingOut);
  EXPECT_TRUE(F()->IsTransitioning());
  EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
  EXPECT_EQ(F()->overlaySprite->GetColor().r, sceneColor.r) << "the overlay wears the camera's colour";
  Seconds(0.7f);
  EXPECT_EQ(F()->State(), FaderState::Idle);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
  EXPECT_EQ(Plays("StartGame"), 0);
}

TEST_F(Fader, MissingCounterPartsAreReported) {
  withFader = false;
  extraScene = [this](const std::string&) {
    world.CreateObject("Fader")->AddComponent<ScreenOverlayFader>();
  };
  LogCapture log;
  Start("Level_01");
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Nie wszystkie GŁÓWNE referencje w ScreenOverlayFader są podpięte!"));
}

TEST_F(Fader, WinningTheLastLevelTicksToOneAndLoadsItBehindTheCover) {
  SetProgress(10);
  Open("Level_10");
  F()->StartWinTransition();
  Seconds(0.5f + 0.5f + 0.3f);  // the delay, the fade in, part of the wait before the tick
  EXPECT_EQ(F()->State(), FaderState::FadingIn);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
  EXPECT_EQ(CurrentText(), "10");
  EXPECT_EQ(F()->totalLevelsText->text(), "10");
  EXPECT_NEAR(F()->currentLevelText_Shadow->GetColor().a, shadowAlpha, 1e-4)
      << "shadows come back to their own alpha";
  const int ticks = Plays("ScoreTick");
  Seconds(0.6f);  // the tick began 0.6 s after the fade in
  EXPECT_EQ(Plays("ScoreTick"), ticks + 1);
  EXPECT_EQ(CurrentText(), "1");
  EXPECT_EQ(world.ActiveSceneName(), "Level_10");
  Seconds(0.45f);  // the rest of the tick and 0.2 s more
  EXPECT_EQ(world.ActiveSceneName(), "Level_01");
  EXPECT_EQ(F()->State(), FaderState::FadingOut);
  Seconds(0.8f);
  EXPECT_EQ(F()->State(), FaderState::Idle);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
  EXPECT_EQ(Plays("StartGame"), 1);
}

TEST_F(Fader, LockedLevelsRefuseAndTheChosenLevelLoadsAfterTheLastClick) {
  SetProgress(4);
  Open("Level_04");
  const int handle = world.ActiveSceneHandle();
  F()->RequestNextLevelTick();
  Seconds(0.2f);
  EXPECT_EQ(Plays("LetterPreviewCancel"), 1) << "level 5 is locked";
  EXPECT_EQ(F()->CurrentDisplayLevel(), 4);

  F()->RequestPreviousLevelTick();
  Step(12);
  EXPECT_EQ(F()->CurrentDisplayLevel(), 3);
  F()->RequestPreviousLevelTick();
  Step(12);
  F()->RequestPreviousLevelTick();
  EXPECT_EQ(F()->CurrentDisplayLevel(), 1);
  Seconds(0.5f);
  EXPECT_EQ(CurrentText(), "1");
  Seconds(0.85f);
  EXPECT_EQ(world.ActiveSceneHandle(), handle) << "still waiting for more clicks";
  Seconds(0.25f);
  EXPECT_EQ(world.ActiveSceneName(), "Level_01");
  Seconds(1);
  EXPECT_EQ(F()->State(), FaderState::Idle);
}

TEST_F(Fader, ARefusedFirstClickUncoversTheLevelAsItWas) {
  Open("Level_01");  // a fresh install: only level 1 is open
  const int handle = world.ActiveSceneHandle();
  for (bool next : {true, false}) {
    if (next)
      F()->RequestNextLevelTick();
    else
      F()->RequestPreviousLevelTick();
    Seconds(0.2f);
  }
  EXPECT_EQ(Plays("LetterPreviewCancel"), 2);
  EXPECT_EQ(F()->State(), FaderState::Interactive);
  Seconds(1.5f + 0.7f);
  EXPECT_EQ(F()->State(), FaderState::Idle);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
  EXPECT_EQ(world.ActiveSceneHandle(), handle) << "nothing was chosen, nothing reloads";
}

TEST_F(Fader, WithEveryLevelOpenNavigationWrapsAround) {
  SetProgress(10);
  struct Case {
    const char* scene;
    bool next;
    int expected;
    const char* loads;
  };
  for (const Case& c : {Case{"Level_01", false, 10, "Level_10"}, Case{"Level_10", true, 1, "Level_01"}}) {
    Open(c.scene);
    if (c.next)
      F()->RequestNextLevelTick();
    else
      F()->RequestPreviousLevelTick();
    Seconds(0.2f);
    EXPECT_EQ(F()->CurrentDisplayLevel(), c.expected) << c.scene;
    Seconds(1.5f);
    EXPECT_EQ(world.ActiveSceneName(), c.loads);
    Seconds(1);
  }
}

TEST_F(Fader, WrappingNeedsEveryLevelOpen) {
  SetProgress(9);
  Open("Level_01");
  EXPECT_FALSE(F()->IsTargetLevelAllowed(0));
  EXPECT_FALSE(F()->IsTargetLevelAllowed(11));
  EXPECT_TRUE(F()->IsTargetLevelAllowed(9));
  EXPECT_FALSE(F()->IsTargetLevelAllowed(10));
}

TEST_F(Fader, ClicksWhileFadingInAreIgnoredButTheOpeningClickCounts) {
  SetProgress(10);
  Open("Level_01");
  LogCapture log;
  F()->RequestNextLevelTick();
  F()->RequestNextLevelTick();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Fader jest w trakcie animacji, ignoruję kliknięcie."));
  Seconds(0.2f);
  EXPECT_EQ(F()->State(), FaderState::Interactive);
  EXPECT_EQ(F()->CurrentDisplayLevel(), 2) << "one tick, from the opening click";
}

TEST_F(Fader, ASimpleFadeDuringATransitionIsDropped) {
  Open("Level_01");
  F()->StartWinTransition();
  Seconds(0.6f);
  bool ran = false;
  F()->StartSimpleFadeAndLoad([&ran] { ran = true; });
  Seconds(3);
  EXPECT_FALSE(ran);
  // Idle again: a simple fade covers the screen and then runs its action.
  ASSERT_EQ(F()->State(), FaderState::Idle);
  F()->StartSimpleFadeAndLoad([&ran] { ran = true; });
  Seconds(0.4f);
  EXPECT_FALSE(ran);
  Seconds(0.2f);
  EXPECT_TRUE(ran);
  EXPECT_EQ(CurrentText(), "2") << "the counter is not shown by a simple fade";
  EXPECT_FLOAT_EQ(F()->currentLevelText->GetColor().a, 0);
}

TEST_F(Fader, WithoutALevelManagerNavigationAndWinsDoNothing) {
  withSystems = false;
  extraScene = [this](const std::string&) { AddFader(); };
  Start("Level_01");
  Seconds(1);
  F()->RequestNextLevelTick();
  EXPECT_EQ(F()->State(), FaderState::Idle);
  F()->StartWinTransition();
  Seconds(2);
  EXPECT_EQ(F()->State(), FaderState::Idle);
  EXPECT_EQ(world.ActiveSceneName(), "Level_01");
}

}  // namespace
}  // namespace qs::game::test
