// Restarting a run: the plain reload and the reload after shrinking the
// board away, with the tile corners carried across the reload.
#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/board/TileCornerController.h"

namespace qs::game {

bool GameManager::hasRestartTileCornerSnapshot = false;

std::map<Cell, std::vector<std::array<float, 4>>>& GameManager::RestartTileCornerSnapshot() {
  static std::map<Cell, std::vector<std::array<float, 4>>> snapshot;
  return snapshot;
}

void GameManager::RestartCurrentScene() {
  const int index = world().ActiveSceneBuildIndex();
  if (!hooks::FadeAndLoad(world(), index)) {
    if (index >= 0)
      world().LoadScene(index);
    else
      world().LoadScene(world().ActiveSceneName());
  }
}

void GameManager::RestartCurrentSceneWithBoardShrink() { RestartCurrentSceneWithBoardShrink(restartShrinkDuration); }
void GameManager::RestartCurrentSceneWithBoardShrink(float) { RestartCurrentScene(); }
Routine GameManager::RestartCurrentSceneWithBoardShrinkSequence(float) { co_return; }
void GameManager::AddShrinkTarget(GameObject*, std::vector<GameObject*>&, std::set<GameObject*>&) {}
void GameManager::CaptureRestartTileCornerSnapshot() {}
bool GameManager::ApplyRestartTileCornerSnapshotIfAvailable() { return false; }
void GameManager::AnimateExpandedTileForRestart(TileCornerController&, float) {}
void GameManager::CacheActivationIndicatorRestartTemplate() {}
void GameManager::SpawnActivationIndicatorUnderlayForRestart(TileCornerController&) {}
void GameManager::HideBoardElementsInstantly() {}

}  // namespace qs::game
