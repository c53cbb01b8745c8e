#pragma once
// A player that plays by itself through the same input path as a person:
// it taps a card whose word fits, draws a path for it (preferring paths over
// letters already placed), taps a locked tile when the board asks for one,
// and presses play again (or taps, without an end screen) after a loss. It
// keeps going across restarts, so a long headless run soaks the whole game.
// In the level mode the same play wins a level once every locked tile is
// open; the game then moves on to the next level by itself, and a lost level
// is restarted with the tap.

#include <optional>
#include <random>
#include <vector>

#include "app/ScriptRunner.h"

namespace qs {
class World;
}

namespace qs::app {

class Autoplay {
 public:
  explicit Autoplay(ScriptHooks hooks, uint32_t seed = 1) : hooks_(std::move(hooks)), rng_(seed) {}
  // Called before each frame, like a script.
  void BeforeFrame(World& world);
  int MovesMade() const { return moves_; }
  int Restarts() const { return restarts_; }

  // A path of cells for the word on the current board, preferring cells that
  // already hold the right letter; empty when it fits nowhere.
  static std::vector<Cell> FindPath(World& world, const std::u16string& word);

 private:
  std::optional<ScriptCommand> NextAction(World& world);

  ScriptHooks hooks_;
  std::mt19937 rng_;
  std::optional<ScriptRunner> current_;
  int idleFrames_ = 0;
  int moves_ = 0;
  int restarts_ = 0;
};

}  // namespace qs::app
