#include "game/board/GameManager.h"

#include "engine/core/Camera.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/board/Tile.h"
#include "game/board/TileCornerController.h"

namespace qs::game {

GameManager* GameManager::Instance() { return SingleInstance<GameManager>::Get(); }

BarManager* GameManager::BarMgr() const { return barManager.get(); }

int GameManager::CountFreeCells() const {
  int n = 0;
  for (const Cell& c : _boardCells) n += _grid.count(c) ? 0 : 1;
  return n;
}

Cell GameManager::GetMouseCell() const {
  Camera* cam = mainCamera.get();
  Tilemap* map = boardTilemap.get();
  if (!cam || !map) return {0, 0};
  return map->WorldToCell(cam->ScreenToWorldPoint(world().input().PointerPosition()));
}

Vec3 GameManager::CellCenterWS(Cell cell, float z) const {
  Tilemap* map = boardTilemap.get();
  if (!map) return {0, 0, 0};
  Vec3 p = map->GetCellCenterWorld(cell);
  p.z += z;
  return p;
}

void GameManager::ScanBoard() {
  _boardCells.clear();
  for (Tile* t : world().FindObjectsOfType<Tile>()) _boardCells.insert(t->Cell());
}

void GameManager::FindBackgroundTiles() {
  _backgroundTiles.clear();
  for (TileCornerController* c : world().FindObjectsOfType<TileCornerController>()) {
    if (Tile* t = c->gameObject().GetComponent<Tile>()) _backgroundTiles[t->Cell()] = c->RefTo<TileCornerController>();
  }
}

}  // namespace qs::game
