// Every level scene can be won: the autoplayer, seeded as in the table, opens
// every locked tile of the level on its first try. A level redesign that
// makes one of these runs lose shows up here with its level and seed (the
// same run is `quillsong --headless --scene Level_NN --seed S --autoplay`).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/levels/LevelManager.h"

namespace qs::app {
namespace {

struct LevelRun {
  int level;
  uint32_t seed;
};

class LevelWinTest : public ::testing::TestWithParam<LevelRun> {};

std::string SceneName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "Level_%02d", level);
  return name;
}

TEST_P(LevelWinTest, AutoplayWinsTheLevel) {
  const LevelRun run = GetParam();
  const std::string scene = SceneName(run.level);
  HeadlessGame game(QS_ASSETS_DIR, scene, run.seed,
                    "quillsong-level-" + std::to_string(run.level) + "-" + std::to_string(::getpid()));
  ASSERT_TRUE(game.Loaded()) << scene;
  World& world = game.world;
  Autoplay player(MakeScriptHooks(&game.platform), run.seed);
  bool won = false;
  const int maxFrames = 300 * 60;
  int frame = 0;
  for (; frame < maxFrames && !won; ++frame) {
    player.BeforeFrame(world);
    world.Step(1.0f / 60);
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_TRUE(gm) << scene << " frame " << frame;
    ASSERT_FALSE(gm->IsAnimatingLose())
        << scene << " was lost with seed " << run.seed << " at frame " << frame;
    if (gm->IsAnimatingWin()) {
      EXPECT_FALSE(gm->HasAnyActivationIndicators());
      won = true;
    }
  }
  EXPECT_TRUE(won) << scene << " was not won within " << maxFrames << " frames with seed " << run.seed;
  EXPECT_EQ(player.Restarts(), 0);
  ASSERT_TRUE(game::LevelManager::Instance());
  EXPECT_EQ(game::LevelManager::Instance()->CurrentLevelNumber(), run.level);
}

// The seed each level was proven with.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelWinTest,
                         ::testing::Values(LevelRun{1, 1}, LevelRun{2, 1}, LevelRun{3, 1}, LevelRun{4, 1},
                                           LevelRun{5, 2}, LevelRun{6, 1}, LevelRun{7, 1}, LevelRun{8, 2},
                                           LevelRun{9, 2}, LevelRun{10, 2}, LevelRun{11, 3}, LevelRun{12, 1},
                                           LevelRun{13, 1}, LevelRun{14, 1}, LevelRun{15, 2}, LevelRun{16, 1},
                                           LevelRun{17, 3}, LevelRun{18, 2}, LevelRun{19, 1},
                                           LevelRun{20, 7}),
                         [](const auto& info) { return SceneName(info.param.level); });

}  // namespace
}  // namespace qs::app
