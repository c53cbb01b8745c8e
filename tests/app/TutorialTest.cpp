// The first level's pointing tutorial and the endless board's first-time
// hint, on the shipped endless board (the real board, card queue and
// markers), played through the pointer.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "game/board/ActivationIndicator.h"
#include "game/tutorial/EndlessFirstTimeHint.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/app/EndlessPlay.h"

namespace qs::app::test {
namespace {

using game::TutorialManager;
using game::TutorialState;

class Tutorial : public EndlessPlay {
 protected:
  // The scene with a tutorial set up as a level scene would hold it; nothing has run yet.
  void OpenWithTutorial() {
    Open();
    finger = world().CreateObject("Finger");
    world().CreateObject("FingerSprite", finger)->AddComponent<Sprite>();
    auto marker = [&](const char* name, Vec3 at) {
      GameObject* o = world().CreateObject(name);
      o->SetPosition(at);
      return o->GetRef();
    };
    tut = world().CreateObject("Tutorial")->AddComponent<TutorialManager>();
    tut->fingerIndicator = finger->GetRef();
    tut->cardIndicatorPosition = marker("CardHint", {0, -4, 0});
    tut->drawStartPosition = marker("DrawStart", {-1, 0, 0});
    tut->drawEndPosition = marker("DrawEnd", {1, 0, 0});
    tut->activatorHintPosition = marker("ActivatorHint", {2.5f, 2.5f, 0});
    auto markers = world().FindObjectsOfType<game::ActivationIndicator>();
    ASSERT_FALSE(markers.empty());
    marker_ = markers.front();
    tut->activatorToClick = marker_->RefTo<game::ActivationIndicator>();
  }
  // Up to the drawing gesture: the cards have settled and the first card is picked.
  void ToDrawing() {
    OpenWithTutorial();
    Wait(2);
    ASSERT_EQ(tut->State(), TutorialState::ShowingCard);
    ASSERT_TRUE(tut->FingerShown());
    TapCard(0);
    Wait(0.25f);
    ASSERT_EQ(tut->State(), TutorialState::ShowingDrawPath);
  }
  // A stroke of one cell: too short for any word, so it is cancelled.
  void FailStroke() {
    Press({1, 1});
    Release();
  }
  // Writes the picked card's word along a snake through the 4 x 4 start cells.
  void PlacePickedWord() {
    const size_t n = gm().CurrentWord()->size();
    std::vector<Cell> path;
    for (int y = 1; y <= 4 && path.size() < n; ++y)
      for (int i = 0; i < 4 && path.size() < n; ++i) path.push_back({y % 2 ? 1 + i : 4 - i, y});
    Drag(path);
    ASSERT_FALSE(gm().CurrentWord().has_value()) << "the word was placed";
  }
  // Runs frames until the state changes or the time is up; the seconds it took.
  float SecondsUntilStateLeaves(TutorialState s, float limit) {
    for (int f = 0; f < int(limit * 60); ++f) {
      if (tut->State() != s) return float(f) / 60;
      Step();
    }
    return limit;
  }
  GameObject* finger = nullptr;
  TutorialManager* tut = nullptr;
  game::ActivationIndicator* marker_ = nullptr;
};

TEST_F(Tutorial, PointsAtACardThenShowsTheGestureThenPointsAtTheTile) {
  LogCapture log;
  ToDrawing();
  EXPECT_TRUE(log.Contains("Tutorial: Pokazuję wskaźnik na celu CardHint"));
  EXPECT_TRUE(log.Contains("Tutorial: Pokazuję animację rysowania."));
  Wait(0.1f);
  EXPECT_TRUE(tut->FingerShown());
  EXPECT_FLOAT_EQ(finger->EulerAngles().z, -45);
  PlacePickedWord();
  EXPECT_EQ(tut->State(), TutorialState::ShowingActivator);
  EXPECT_TRUE(log.Contains("Tutorial: Słowo ułożone, przechodzę do wskazywania aktywatora."));
  Wait(2.8f);
  EXPECT_FALSE(tut->FingerShown()) << "the hint waits 3 s";
  Wait(1);
  EXPECT_FALSE(tut->FingerShown()) << "and then for the board to take a tile: a tap before would do nothing";
  gm().BeginLevelUpPause();
  gm().EnterActivationMode(1);
  Wait(0.1f);
  EXPECT_TRUE(tut->FingerShown());
  EXPECT_NEAR(finger->Position().x, 2.5f, 1e-4f);
  // The player activates the tile: the tutorial ends for good.
  Tap(marker_->Cell());
  EXPECT_EQ(tut->State(), TutorialState::Idle);
  EXPECT_TRUE(log.Contains("Tutorial: Aktywator kliknięty. Samouczek zakończony."));
  Wait(0.3f);
  EXPECT_FALSE(tut->FingerShown());
}

TEST_F(Tutorial, AFailedStrokeHidesTheGestureAndItComesBackAfterTheDelay) {
  ToDrawing();
  FailStroke();
  EXPECT_EQ(tut->State(), TutorialState::PausedAfterFail);
  Wait(0.25f);
  EXPECT_FALSE(tut->FingerShown()) << "hidden at once (after its fade)";
  // Fade-out time plus the restart delay: 10.2 s after the failure.
  const float back = 0.25f + SecondsUntilStateLeaves(TutorialState::PausedAfterFail, 11);
  EXPECT_NEAR(back, 10.2f, 0.05f);
  EXPECT_EQ(tut->State(), TutorialState::ShowingDrawPath);
  Wait(0.1f);
  EXPECT_TRUE(tut->FingerShown());
}

TEST_F(Tutorial, ASecondFailureRestartsTheDelay) {
  ToDrawing();
  FailStroke();
  Wait(4);
  ASSERT_EQ(tut->State(), TutorialState::PausedAfterFail);
  FailStroke();
  const float back = SecondsUntilStateLeaves(TutorialState::PausedAfterFail, 11);
  EXPECT_NEAR(back, 10.2f, 0.05f) << "counted from the second failure, not the first";
}

TEST_F(Tutorial, AWordPlacedDuringThePauseMovesOnAndThePendingRestartDoesNothing) {
  ToDrawing();
  FailStroke();
  Wait(1);
  PlacePickedWord();
  EXPECT_EQ(tut->State(), TutorialState::ShowingActivator);
  Wait(10);
  EXPECT_EQ(tut->State(), TutorialState::ShowingActivator);
  gm().BeginLevelUpPause();
  gm().EnterActivationMode(1);
  Wait(0.1f);
  EXPECT_NEAR(finger->Position().x, 2.5f, 1e-4f) << "pointing at the tile, not drawing";
}

TEST_F(Tutorial, ATileActivatedBeforeTheHintEndsTheTutorialWithoutIt) {
  ToDrawing();
  PlacePickedWord();
  Wait(1);
  gm().BeginLevelUpPause();
  gm().EnterActivationMode(1);
  Tap(marker_->Cell());
  bool shown = false;
  for (int f = 0; f < 4 * 60; ++f, Step()) shown |= tut->FingerShown();
  EXPECT_FALSE(shown);
  EXPECT_EQ(tut->State(), TutorialState::Idle);
}

TEST_F(Tutorial, ACardPickedDuringTheFirstWaitStillGetsThePointerThenTheGesture) {
  OpenWithTutorial();
  // The deal lands first (no card takes a tap in flight).
  const auto landed = [this] {
    if (!cards().ActiveCardCount()) return false;
    for (auto* c : cards().Cards())
      if (!c->IsInteractable()) return false;
    return true;
  };
  while (!landed()) Step();
  gm().SetCurrentWord(std::optional<std::string>("cat"));  // picked before the pointer came up
  const float pointer = SecondsUntilStateLeaves(TutorialState::Idle, 2);
  EXPECT_NEAR(pointer, 0.5f, 0.05f);
  EXPECT_EQ(tut->State(), TutorialState::ShowingCard);
  const float gesture = SecondsUntilStateLeaves(TutorialState::ShowingCard, 2);
  EXPECT_NEAR(gesture, 0.2f, 0.05f) << "hidden right away, the gesture after the fade-out";
  EXPECT_EQ(tut->State(), TutorialState::ShowingDrawPath);
}

TEST_F(Tutorial, MissingReferencesOrAFingerWithoutASpriteSwitchItOff) {
  struct Case {
    std::function<void()> breakIt;
    const char* line;
  };
  const Case cases[] = {
      {[this] { tut->drawEndPosition = nullptr; },
       "TutorialManager: Brakuje wszystkich wymaganych referencji! Wyłączam samouczek."},
      {[this] { world().Destroy(finger->Child(0)); },
       "TutorialManager: Obiekt wskaźnika nie ma dziecka z komponentem Sprite! Wyłączam samouczek."},
  };
  for (const Case& c : cases) {
    LogCapture log;
    OpenWithTutorial();
    c.breakIt();
    world().FlushDestroyed();
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
    EXPECT_FALSE(tut->enabled());
    Wait(3);
    EXPECT_EQ(tut->State(), TutorialState::Idle);
  }
}

// The endless board's first-time hint, on a fresh device.
class FirstTimeHint : public EndlessPlay {
 protected:
  void OpenWithHint() {
    Open();
    hint = world().CreateObject("Hint")->AddComponent<game::EndlessFirstTimeHint>();
  }
  game::EndlessFirstTimeHint* hint = nullptr;
};

TEST_F(FirstTimeHint, SaysWhatToDoNextUntilEachMoveIsDoneOnceAndRemembersIt) {
  OpenWithHint();
  Wait(2);
  EXPECT_EQ(hint->ShownText(), hint->pickText);
  TapCard(0);
  Wait(1);
  EXPECT_EQ(hint->ShownText(), hint->drawText);
  EXPECT_EQ(Settings().GetInt(game::EndlessFirstTimeHint::kPickedKey), 1);
  Press({1, 1});
  EXPECT_EQ(hint->ShownText(), "") << "quiet while the player draws";
  Release();
  Wait(1);
  EXPECT_EQ(hint->ShownText(), hint->drawText) << "a cancelled stroke does not count";
  const size_t n = gm().CurrentWord()->size();
  std::vector<Cell> path;
  for (int y = 1; y <= 4 && path.size() < n; ++y)
    for (int i = 0; i < 4 && path.size() < n; ++i) path.push_back({y % 2 ? 1 + i : 4 - i, y});
  Drag(path);
  Wait(1);
  EXPECT_EQ(Settings().GetInt(game::EndlessFirstTimeHint::kDrawnKey), 1);
  EXPECT_EQ(hint->ShownText(), "") << "picking is learnt: no hint between moves";
  // Activation mode: cards do nothing now, the markers do.
  gm().BeginLevelUpPause();
  gm().EnterActivationMode(1);
  Wait(1);
  EXPECT_EQ(hint->ShownText(), hint->markerText);
  auto markers = world().FindObjectsOfType<game::ActivationIndicator>();
  ASSERT_FALSE(markers.empty());
  Tap(markers.front()->Cell());
  Wait(1);
  EXPECT_EQ(Settings().GetInt(game::EndlessFirstTimeHint::kMarkerKey), 1);
  EXPECT_EQ(hint->ShownText(), "");
  // A later run on the same device shows nothing.
  Reload();
  hint = world().CreateObject("Hint")->AddComponent<game::EndlessFirstTimeHint>();
  Wait(2);
  EXPECT_EQ(hint->ShownText(), "");
}

TEST_F(FirstTimeHint, ACardTapInActivationModeBringsTheMarkerLineBack) {
  OpenWithHint();
  for (auto m : {game::EndlessFirstTimeHint::Move::Pick, game::EndlessFirstTimeHint::Move::Draw,
                 game::EndlessFirstTimeHint::Move::TapMarker})
    game::EndlessFirstTimeHint::MarkLearnt(m);
  Wait(2);
  gm().BeginLevelUpPause();
  gm().EnterActivationMode(1);
  Wait(1);
  EXPECT_EQ(hint->ShownText(), "") << "learnt: no hint of its own";
  TapCard(0);
  Wait(1);
  EXPECT_EQ(hint->ShownText(), hint->markerText);
  Wait(3);
  EXPECT_EQ(hint->ShownText(), "") << "a reminder, not for good";
}

TEST_F(Tutorial, ActivationMarkersStandOutWhilePulsing) {
  Open();
  Wait(2);
  auto* ind = world().FindObjectsOfType<game::ActivationIndicator>().front();
  auto rects = ind->gameObject().GetComponentsInChildren<RoundedRect>(true);
  std::vector<Color> rest;
  for (auto* r : rects) rest.push_back(r->color);
  gm().BeginLevelUpPause();
  gm().EnterActivationMode(1);
  for (auto* r : rects) {
    const Color c = r->color;
    EXPECT_GT(0.299f * c.r + 0.587f * c.g + 0.114f * c.b, 0.6f) << "bright against the navy board";
  }
  gm().ExitActivationMode();
  for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i]->color, rest[i]);
}

// The shipped first level holds the tutorial with every reference resolved.
TEST(LevelOneTutorial, PointsAtACardOnTheShippedScene) {
  NullAudioDevice audio{QS_ASSETS_DIR};
  ScopedAudioDevice scope{&audio};
  LogCapture log;
  HeadlessGame game(QS_ASSETS_DIR, "Level_01", 4, "quillsong-level1-" + std::to_string(::getpid()));
  ASSERT_TRUE(game.Loaded());
  for (int i = 0; i < 150; ++i) game.Step();
  auto* tut = game.world.FindObjectOfType<TutorialManager>();
  ASSERT_TRUE(tut);
  EXPECT_TRUE(tut->enabled());
  EXPECT_EQ(tut->State(), TutorialState::ShowingCard);
  EXPECT_TRUE(tut->FingerShown());
  EXPECT_TRUE(log.Contains("Tutorial: Pokazuję wskaźnik na celu TutorialCardHint"));
  EXPECT_FALSE(log.AnyContaining("Load error"));
}

}  // namespace
}  // namespace qs::app::test
