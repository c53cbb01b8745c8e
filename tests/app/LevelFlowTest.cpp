// The level mode played through the shipped scenes: from the start-up scene
// through won levels (with the fader's counter) and a lost level restarted
// by a tap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiText.h"
#include "game/board/GameManager.h"
#include "game/levels/EndGamePanel.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/words/WordSelector.h"

namespace qs::app {
namespace {

using game::LevelManager;
using game::ScreenOverlayFader;

void Step(HeadlessGame& game, int frames) {
  for (int i = 0; i < frames; ++i) game.Step();
}

TEST(LevelFlow, ALevelIsNotJudgedBeforeItsFirstCardsArrive) {
  // The cards wait for the opening fade; a check that ran when the fade ended
  // would find no card and lose the level before it began.
  HeadlessGame game(QS_ASSETS_DIR, "Level_01", 1, "quillsong-levelstart-" + std::to_string(::getpid()));
  ASSERT_TRUE(game.Loaded());
  for (int frame = 0; frame < 3 * 60; ++frame) {
    game.Step();
    ASSERT_FALSE(game::GameManager::Instance()->IsGameFinished()) << "frame " << frame;
  }
  EXPECT_EQ(game::WordSelector::Instance()->ActiveCardCount(), 5);
}

TEST(LevelFlow, WinsCarryThePlayerFromTheLoaderToTheNextLevels) {
  HeadlessGame game(QS_ASSETS_DIR, "Loader", 1, "quillsong-levelflow-" + std::to_string(::getpid()));
  ASSERT_TRUE(game.Loaded());
  World& world = game.world;
  Autoplay player(MakeScriptHooks(&game.platform), 1);
  std::set<std::string> counterShown;
  for (int frame = 0; frame < 120 * 60 && world.ActiveSceneName() != "Level_03"; ++frame) {
    player.BeforeFrame(world);
    world.Step(1.0f / 60);
    ScreenOverlayFader* fader = ScreenOverlayFader::Instance();
    ASSERT_TRUE(fader);
    if (fader->IsTransitioning() && fader->currentLevelText && fader->currentLevelText->GetColor().a > 0.5f)
      counterShown.insert(fader->currentLevelText->text() + "/" + fader->totalLevelsText->text());
  }
  ASSERT_EQ(world.ActiveSceneName(), "Level_03");
  EXPECT_TRUE(counterShown.count("1/20") && counterShown.count("2/20") && counterShown.count("3/20"))
      << "the counter ticked from each won level to the next";
  EXPECT_EQ(Settings().GetInt(LevelManager::LastPlayedLevelPrefsKey), 3);
  EXPECT_EQ(Settings().GetInt(LevelManager::HighestLevelPrefsKey), 3);
  EXPECT_EQ(LevelManager::Instance()->CurrentLevelNumber(), 3);
}

TEST(LevelFlow, TheEndlessMenuLeadsToTheLevelsAndTheLevelMenuBack) {
  HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 1, "quillsong-levelround-" + std::to_string(::getpid()));
  ASSERT_TRUE(game.Loaded());
  World& world = game.world;
  std::string error;
  std::optional<Script> script = ParseScript(
      "wait 1.5\nmenu\nwait 1\npress-object LevelsButton\nwait 2.5\n"
      "press-object MenuToggle\nwait 0.8\npress-object EndlessButton\n",
      error);
  ASSERT_TRUE(script) << error;
  ScriptRunner runner(std::move(*script), MakeScriptHooks(&game.platform));
  std::set<std::string> scenes;
  for (int frame = 0; frame < 20 * 60 && runner.BeforeFrame(world); ++frame) {
    world.Step(1.0f / 60);
    scenes.insert(world.ActiveSceneName());
  }
  ASSERT_FALSE(runner.Error()) << *runner.Error();
  EXPECT_TRUE(scenes.count("Loader") && scenes.count("Level_01")) << "the levels button opens level 1";
  for (int i = 0; i < 2 * 60; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(world.ActiveSceneName(), "Endless_new") << "ENDLESS GAME goes back";
  EXPECT_FALSE(ScreenOverlayFader::Instance()->IsTransitioning());
}

TEST(LevelFlow, ALostLevelShowsCrossesAndATapPlaysItAgain) {
  // A hard board, and the first seed that loses it.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    HeadlessGame game(QS_ASSETS_DIR, "Level_17", seed, "quillsong-levelloss-" + std::to_string(::getpid()));
    ASSERT_TRUE(game.Loaded());
    World& world = game.world;
    Autoplay player(MakeScriptHooks(&game.platform), seed);
    bool lost = false, crosses = false;
    for (int frame = 0; frame < 120 * 60 && !lost; ++frame) {
      player.BeforeFrame(world);
      world.Step(1.0f / 60);
      game::GameManager* gm = game::GameManager::Instance();
      if (gm->IsAnimatingWin()) break;
      lost = gm->IsGameOverStateActive();
      crosses = lost && world.Find("Cross") != nullptr;
    }
    if (!lost) continue;
    EXPECT_TRUE(crosses) << "crosses stand where the locked tiles were";
    Step(game, 30);
    game::EndGamePanel* panel = world.FindObjectOfType<game::EndGamePanel>();
    ASSERT_TRUE(panel) << "the end panel is up";
    EXPECT_EQ(panel->headerText->text(), "Out of moves");
    const int handle = world.ActiveSceneHandle();
    for (int i = 0; i < 10 * 60 && world.ActiveSceneHandle() == handle; ++i) {
      player.BeforeFrame(world);
      world.Step(1.0f / 60);
    }
    EXPECT_NE(world.ActiveSceneHandle(), handle) << "the autoplayer's tap restarts the level";
    EXPECT_EQ(world.ActiveSceneName(), "Level_17");
    EXPECT_FALSE(game::GameManager::Instance()->IsGameFinished());
    EXPECT_EQ(Settings().GetInt(LevelManager::HighestLevelPrefsKey, 1), 1) << "a loss unlocks nothing";
    return;
  }
  FAIL() << "no seed lost level 17";
}

}  // namespace
}  // namespace qs::app
