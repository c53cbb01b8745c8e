// The level mode's flow through the shipped scenes, one way it used to go
// wrong per test: a win lost to an early exit, a restart that restored the
// run again, presses dropped while the counter was up, the last level
// leading nowhere, a board wiped by stepping away and back, letter plates
// left on the emptied board, and a menu drawn over the covered screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/levels/UIManager.h"
#include "game/save/SaveManager.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::app {
namespace {

using game::GameManager;
using game::LevelManager;
using game::SaveManager;
using game::ScreenOverlayFader;

int LockedTiles(World& world) {
  int n = 0;
  for (auto* i : world.FindObjectsOfType<game::ActivationIndicator>())
    if (!i->IsActivated() && !i->IsDestroyRequested()) ++n;
  return n;
}

class LevelFlowFaults : public ::testing::Test {
 protected:
  // Opens a level scene with `highest` levels open.
  void Open(const std::string& scene, int highest = 1, uint32_t seed = 1) {
    game.reset();
    game = std::make_unique<HeadlessGame>(QS_ASSETS_DIR, scene, seed,
                                          "quillsong-levelfaults-" + std::to_string(::getpid()));
    ASSERT_TRUE(game->Loaded());
    hooks = MakeScriptHooks(&game->platform);
    if (highest > 1) LevelManager::Instance()->UnlockNextLevel(highest);
    Seconds(2);  // the opening fade and the start deal
  }
  void TearDown() override { game.reset(); }
  World& world() { return game->world; }
  GameManager& gm() { return *GameManager::Instance(); }
  ScreenOverlayFader& fader() { return *ScreenOverlayFader::Instance(); }
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) game->Step();
  }
  // Runs script lines (press-object, wait, ...) to their end.
  void Run(const std::string& lines) {
    std::string error;
    std::optional<Script> script = ParseScript(lines, error);
    ASSERT_TRUE(script) << error;
    ScriptRunner runner(std::move(*script), hooks);
    for (int f = 0; f < 60 * 60 && runner.BeforeFrame(world()); ++f) world().Step(1.0f / 60);
    ASSERT_FALSE(runner.Error()) << *runner.Error();
  }
  // The autoplayer plays until `done` holds (or the time is up).
  template <class Done>
  bool AutoplayUntil(Done done, float seconds = 120) {
    Autoplay player(hooks, 1);
    for (int f = 0; f < int(seconds * 60); ++f) {
      if (done()) return true;
      player.BeforeFrame(world());
      world().Step(1.0f / 60);
    }
    return done();
  }
  int LettersOnBoard() { return int(gm().Grid().size()); }
  // Picks the first card that fits and draws it, through the pointer.
  void PlaceAWord() {
    const auto cards = game::WordSelector::Instance()->Cards();
    for (size_t i = 0; i < cards.size(); ++i) {
      const std::vector<Cell> path = Autoplay::FindPath(world(), cards[i]->Word());
      if (path.empty()) continue;
      Click(*hooks.cardToScreen(world(), int(i)));
      world().input().InjectPointerMove(*hooks.cellToScreen(world(), path.front()));
      world().input().InjectPointerDown(*hooks.cellToScreen(world(), path.front()));
      game->Step();
      for (size_t k = 1; k < path.size(); ++k) {
        world().input().InjectPointerMove(*hooks.cellToScreen(world(), path[k]));
        game->Step();
      }
      world().input().InjectPointerUp(world().input().PointerPosition());
      game->Step();
      return;
    }
    ADD_FAILURE() << "no card fits";
  }
  void Click(Vec2 px) {
    world().input().InjectPointerMove(px);
    world().input().InjectPointerDown(px);
    game->Step();
    world().input().InjectPointerUp(px);
    game->Step();
  }

  NullAudioDevice audio{QS_ASSETS_DIR};
  ScopedAudioDevice audioScope{&audio};
  std::unique_ptr<HeadlessGame> game;
  ScriptHooks hooks;
};

TEST_F(LevelFlowFaults, TheWinIsRecordedTheMomentTheLastTileOpens) {
  Open("Level_02");
  SaveManager::CaptureSnapshot(game::SaveData{});
  SaveManager::FlushToDisk();
  SaveManager::FinishWrites();  // the file is written on the save thread
  ASSERT_TRUE(Files::Exists(SaveManager::FilePath()));
  ASSERT_TRUE(AutoplayUntil([&] { return LockedTiles(world()) == 0; }));
  // Long before the win has played out and the fader has covered the screen.
  EXPECT_FALSE(gm().IsAnimatingWin());
  EXPECT_FALSE(fader().IsTransitioning());
  EXPECT_EQ(Settings().GetInt(LevelManager::HighestLevelPrefsKey, 1), 3) << "level 3 is open";
  EXPECT_EQ(Settings().GetInt(LevelManager::LastPlayedLevelPrefsKey, 1), 3) << "a new start goes on there";
  EXPECT_FALSE(Files::Exists(SaveManager::FilePath())) << "the won board is not a run to resume";
  Seconds(8);
  EXPECT_EQ(world().ActiveSceneName(), "Level_03") << "and the win still leads on";
}

TEST_F(LevelFlowFaults, RestartStartsAResumedLevelFresh) {
  Open("Level_07", 7);
  PlaceAWord();
  Seconds(3);  // the board settles and is captured
  ASSERT_TRUE(SaveManager::HasPendingSnapshot());
  ASSERT_GE(SaveManager::PendingSnapshot()->gridCells.size(), 3u);
  SaveManager::FlushToDisk();  // the game went to the background
  SaveManager::FinishWrites();
  ASSERT_TRUE(Files::Exists(SaveManager::FilePath()));
  ASSERT_TRUE(world().LoadSceneImmediate("Level_07"));
  Seconds(1);
  ASSERT_GE(LettersOnBoard(), 3) << "the level resumed its run";
  ASSERT_TRUE(Files::Exists(SaveManager::FilePath())) << "the resumed run stays on disk while it is played";
  Run("press-object MenuToggle\nwait 0.6\npress-object RestartButton\nwait 2\n");
  EXPECT_EQ(world().ActiveSceneName(), "Level_07");
  EXPECT_EQ(LettersOnBoard(), 0) << "RESTART gives a fresh board";
  EXPECT_FALSE(Files::Exists(SaveManager::FilePath()));
}

// Highest level 3, on level 3: MENU, <, and then another button before the
// counter has loaded level 2. The later press is what happens.
TEST_F(LevelFlowFaults, APressWhileTheCounterIsUpIsKept) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{"EndlessButton", "Endless_new"}, Case{"RestartButton", "Level_03"}}) {
    Open("Level_03", 3);
    const int handle = world().ActiveSceneHandle();
    Run(std::string(
            "press-object MenuToggle\nwait 0.6\npress-object PreviousLevel\nwait 0.4\npress-object ") +
        c.button + "\nwait 3\n");
    EXPECT_EQ(world().ActiveSceneName(), c.scene) << c.button;
    EXPECT_NE(world().ActiveSceneHandle(), handle) << c.button;
    EXPECT_FALSE(fader().IsTransitioning()) << c.button << ": the screen is uncovered";
  }
}

TEST_F(LevelFlowFaults, WinningTheLastLevelWithOthersLockedGoesToTheFirstLockedOne) {
  Open("Level_20", 2);
  gm().WinGame();
  Seconds(12);
  EXPECT_EQ(world().ActiveSceneName(), "Level_03");
  EXPECT_EQ(fader().currentLevelText->text(), "3") << "the counter ticked to where it went";
  EXPECT_FALSE(fader().IsTransitioning()) << "the screen is uncovered";
  EXPECT_EQ(Settings().GetInt(LevelManager::LastPlayedLevelPrefsKey, 1), 3);
  Run("press-object MenuToggle\nwait 0.6\n");
  EXPECT_TRUE(game::UIManager::Instance()->isMenuOpen) << "MENU works";
}

TEST_F(LevelFlowFaults, SteppingAwayAndBackKeepsTheBoard) {
  Open("Level_02", 3);
  ASSERT_TRUE(AutoplayUntil([&] { return LettersOnBoard() >= 3; }, 30));
  Seconds(1.5f);
  const int letters = LettersOnBoard();
  const int handle = world().ActiveSceneHandle();
  Run("press-object MenuToggle\nwait 0.6\npress-object NextLevel\nwait 0.4\npress-object PreviousLevel\nwait "
      "3\n");
  EXPECT_EQ(world().ActiveSceneHandle(), handle) << "the level was not loaded again";
  EXPECT_EQ(LettersOnBoard(), letters);
  EXPECT_FALSE(fader().IsTransitioning());
}

TEST_F(LevelFlowFaults, TheWinLeavesNoLetterPlatesOnTheBoard) {
  Open("Level_01");
  ASSERT_TRUE(AutoplayUntil([&] { return gm().IsAnimatingWin(); }));
  int plates = 0;
  for (auto& [cell, ci] : gm().Grid())
    if (GameObject* letter = ci.go.get())
      for (Sprite* s : letter->GetComponentsInChildren<Sprite>(true)) {
        ++plates;
        EXPECT_LT(s->GetColor().a, 0.05f) << "the plate at " << cell.x << "," << cell.y << " is still shown";
      }
  EXPECT_GT(plates, 0);
}

TEST_F(LevelFlowFaults, MenuLiesUnderTheFaderAndPunchesWhenPressed) {
  Open("Level_01");
  GameObject* toggle = world().Find("MenuToggle");
  ASSERT_TRUE(toggle);
  const Canvas* menuCanvas = toggle->GetComponentInParent<Canvas>();
  const Canvas* faderCanvas = fader().gameObject().GetComponent<Canvas>();
  ASSERT_TRUE(menuCanvas && faderCanvas);
  EXPECT_LT(menuCanvas->sortingOrder, faderCanvas->sortingOrder) << "a covered screen shows no MENU";
  Run("press-object MenuToggle\n");
  bool punched = false;
  for (int i = 0; i < 12; ++i, game->Step()) punched |= std::abs(toggle->LocalScale().x - 1) > 0.01f;
  EXPECT_TRUE(punched) << "the press punches the button";
  EXPECT_TRUE(game::UIManager::Instance()->isMenuOpen);
}

TEST_F(LevelFlowFaults, ALockedLevelIsRefusedWithAShakeAndALock) {
  Open("Level_01");
  RectTransform* number = fader().currentLevelText->gameObject().GetComponent<RectTransform>();
  const float rest = number->anchoredPosition.x;
  Run("press-object MenuToggle\nwait 0.6\npress-object NextLevel\nwait 0.12\n");
  bool shook = false, lock = false;
  for (int i = 0; i < 20; ++i, game->Step()) {
    shook |= std::abs(number->anchoredPosition.x - rest) > 2;
    lock |= fader().IsLockShown();
  }
  EXPECT_TRUE(shook) << "the counter shakes";
  EXPECT_TRUE(lock) << "a lock shows";
  Seconds(3);
  EXPECT_EQ(world().ActiveSceneName(), "Level_01");
  EXPECT_FALSE(fader().IsTransitioning());
  EXPECT_FALSE(fader().IsLockShown());
  EXPECT_FLOAT_EQ(number->anchoredPosition.x, rest);
}

}  // namespace
}  // namespace qs::app
