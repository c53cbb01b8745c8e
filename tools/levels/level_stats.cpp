// Plays levels with the autoplayer, one try per seed from a fresh start, and
// prints a JSON line per try: whether it was won, how many words were placed
// up to the last tile opened (or the loss), how many locked tiles were
// opened. A try ends when the last locked tile opens, at the loss, or after
// ten minutes of game time (counted as a loss).
//
//   level_stats ASSETS_DIR FIRST_LEVEL LAST_LEVEL SEEDS [FIRST_SEED]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/levels/LevelManager.h"

namespace {

int LockedTiles(qs::World& world) {
  int n = 0;
  for (auto* i : world.FindObjectsOfType<qs::game::ActivationIndicator>())
    if (!i->IsActivated() && !i->IsDestroyRequested()) ++n;
  return n;
}

struct Try {
  bool won = false;
  int words = 0;
  int locked = 0;
  int opened = 0;
};

Try PlayOnce(const std::string& assets, int level, uint32_t seed) {
  const std::string scene = qs::game::LevelManager::LevelSceneName("Level_", level);
  qs::app::HeadlessGame game(assets, scene, seed, "quillsong-level-stats-" + std::to_string(::getpid()));
  Try out;
  if (!game.Loaded()) return out;
  qs::World& world = game.world;
  qs::app::Autoplay player(qs::app::MakeScriptHooks(&game.platform), seed);
  for (int frame = 0; frame < 600 * 60; ++frame) {
    player.BeforeFrame(world);
    world.Step(1.0f / 60);
    qs::game::GameManager* gm = qs::game::GameManager::Instance();
    if (!gm) break;
    const int locked = LockedTiles(world);
    if (frame == 0) out.locked = locked;
    out.opened = out.locked - locked;
    out.words = player.MovesMade();
    // The last tile open wins the level (the win itself plays out later).
    if (locked == 0 && frame > 0) {
      out.won = true;
      break;
    }
    if (gm->IsAnimatingLose() || gm->IsGameOverStateActive() || gm->IsGameFinished()) break;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR FIRST_LEVEL LAST_LEVEL SEEDS [FIRST_SEED]\n", argv[0]);
    return 2;
  }
  qs::Log::SetConsoleEnabled(false);
  const std::string assets = argv[1];
  const int first = std::atoi(argv[2]), last = std::atoi(argv[3]), seeds = std::atoi(argv[4]);
  const uint32_t firstSeed = argc > 5 ? uint32_t(std::atoi(argv[5])) : 1;
  for (int level = first; level <= last; ++level)
    for (uint32_t s = firstSeed; s < firstSeed + uint32_t(seeds); ++s) {
      const Try t = PlayOnce(assets, level, s);
      std::printf(
          "{\"level\": %d, \"seed\": %u, \"won\": %s, \"words\": %d, \"locked\": %d, \"opened\": %d}\n",
          level, s, t.won ? "true" : "false", t.words, t.locked, t.opened);
      std::fflush(stdout);
    }
  return 0;
}
