#pragma once
// Drains the game-services plugin's answers once per frame, so they reach
// the game on the main thread between frames. One lives on an object that
// survives scene loads; it is made when the first request to a plugin is
// waiting, so a game without a plugin never has one.

#include "engine/core/Component.h"

namespace qs::game {

class GameServicesPump : public Component {
 public:
  static constexpr const char* kObjectName = "GameServicesPump";

  // Makes a pump in the current world unless one lives there already (no world: nothing).
  static void EnsureRunning();

  // Early, so that answers are in before the game's own components update.
  int ExecutionOrder() const override { return -1000; }
  void Update() override;
};

}  // namespace qs::game
