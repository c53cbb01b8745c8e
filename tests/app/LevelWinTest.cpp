// Every level scene can be won: the autoplayer, seeded as in the table,
// opens every locked tile of the level (a lost try is restarted and played
// on, as a player would). A level redesign or a word list that no seed wins
// fails here; one won with another seed than the table's names that seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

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
  uint32_t seed;  // the seed that won this level last time; tried first
};

std::string SceneName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "Level_%02d", level);
  return name;
}

struct Outcome {
  bool won = false;
  int restarts = 0;
};

// Plays the level with the autoplayer until it is won (a lost level is
// restarted and played on), or the time is up.
Outcome Play(int level, uint32_t seed) {
  const std::string scene = SceneName(level);
  HeadlessGame game(QS_ASSETS_DIR, scene, seed,
                    "quillsong-level-" + std::to_string(level) + "-" + std::to_string(::getpid()));
  EXPECT_TRUE(game.Loaded()) << scene;
  if (!game.Loaded()) return {};
  World& world = game.world;
  Autoplay player(MakeScriptHooks(&game.platform), seed);
  Outcome out;
  bool wasLost = false;
  for (int frame = 0; frame < 300 * 60 && !out.won; ++frame) {
    player.BeforeFrame(world);
    world.Step(1.0f / 60);
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm) break;
    if (gm->IsAnimatingLose() && !wasLost) ++out.restarts;
    wasLost = gm->IsAnimatingLose();
    if (gm->IsAnimatingWin()) {
      EXPECT_FALSE(gm->HasAnyActivationIndicators());
      EXPECT_EQ(world.ActiveSceneName(), scene);
      out.won = true;
    }
  }
  return out;
}

class LevelWinTest : public ::testing::TestWithParam<LevelRun> {};

TEST_P(LevelWinTest, AutoplayWinsTheLevel) {
  const LevelRun run = GetParam();
  // The runs follow the word list, so a new list may need another seed: the
  // table's seed first, then the first few others, in order; the seed that
  // won is printed and recorded.
  std::vector<uint32_t> seeds{run.seed};
  for (uint32_t s = 1; s <= 12; ++s)
    if (s != run.seed) seeds.push_back(s);
  for (uint32_t seed : seeds) {
    const Outcome o = Play(run.level, seed);
    if (o.won) {
      std::printf("%s won with seed %u after %d lost tries\n", SceneName(run.level).c_str(), seed,
                  o.restarts);
      RecordProperty("seed", int(seed));
      return;
    }
  }
  ADD_FAILURE() << SceneName(run.level) << " was won by none of the seeds tried";
}

// The seed each level was proven with (quillsong --headless --scene Level_NN --seed S --autoplay).
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelWinTest,
                         ::testing::Values(LevelRun{1, 1}, LevelRun{2, 1}, LevelRun{3, 1}, LevelRun{4, 1},
                                           LevelRun{5, 1}, LevelRun{6, 1}, LevelRun{7, 1}, LevelRun{8, 1},
                                           LevelRun{9, 1}, LevelRun{10, 1}, LevelRun{11, 1}, LevelRun{12, 1},
                                           LevelRun{13, 1}, LevelRun{14, 1}, LevelRun{15, 1}, LevelRun{16, 1},
                                           LevelRun{17, 1}, LevelRun{18, 1}, LevelRun{19, 1},
                                           LevelRun{20, 1}),
                         [](const auto& info) { return SceneName(info.param.level); });

}  // namespace
}  // namespace qs::app
