// The level-up pause, activation mode and the unlocking of locked tiles.
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/board/Tile.h"
#include "game/board/TileCornerController.h"
#include "game/progress/BarManager.h"
#include "game/words/WordSelector.h"

namespace qs::game {

void GameManager::BeginLevelUpPause() {
  if (_isLevelUpPause) return;
  // The pause takes the board away from the player: a held draw would
  // otherwise outlive it and be released onto a changed board.
  CancelDraw();
  _isLevelUpPause = true;
  if (BarManager* b = barManager.get()) b->StartPulseLoop();
  world().tweens().Pause(POPUP_ID);
}

void GameManager::EndLevelUpPause() {
  if (!_isLevelUpPause) return;
  _isLevelUpPause = false;
  if (BarManager* b = barManager.get()) b->StopPulseLoop();
  if (!_isGameFinished) {
    world().tweens().Play(POPUP_ID);
    if (BarManager* b = barManager.get()) b->ClearIfPending();
    LandRestoredPendingPoints();
  }
}

void GameManager::EnterActivationMode(int tilesToSelect) {
  if (_isSelectingExpansion) return;
  // Presses now choose tiles; a draw held into this mode could never end.
  CancelDraw();
  _isSelectingExpansion = true;
  _remainingSelection = tilesToSelect;
  world().FindObjectsOfType(_indicatorScratch);
  for (ActivationIndicator* ind : _indicatorScratch) {
    ind->SetWobble(true);
    ind->SetPulse(true);
  }
  _indicatorScratch.clear();
}

void GameManager::ExitActivationMode() {
  _isSelectingExpansion = false;
  world().FindObjectsOfType(_indicatorScratch);
  for (ActivationIndicator* ind : _indicatorScratch) {
    ind->SetWobble(false);
    ind->SetPulse(false);
  }
  _indicatorScratch.clear();
}

bool GameManager::TryActivateIndicator() {
  // A tile still growing has been paid for: counting only tiles that have
  // grown, quick taps would unlock one tile each for the same full bar.
  if (_tilesGrowing >= _remainingSelection) return false;
  Camera* cam = mainCamera.get();
  if (!cam) return false;
  const Vec3 p = cam->ScreenToWorldPoint(world().input().PointerPosition());
  Collider* hit = Physics2D::OverlapPoint(world(), p.xy());
  if (!hit) return false;
  ActivationIndicator* ind = hit->gameObject().GetComponent<ActivationIndicator>();
  if (!ind || ind->IsActivated()) return false;
  ind->Activate();
  return true;
}

bool GameManager::HasAnyActivationIndicators() const {
  for (ActivationIndicator* ind : world().ComponentsOfType<ActivationIndicator>())
    if (ind->gameObject().activeInHierarchy() && ind->enabled() && !ind->IsActivated() &&
        !ind->IsDestroyRequested())
      return true;
  return false;
}

void GameManager::HandleIndicatorActivation(ActivationIndicator& ind) {
  const Cell cell = ind.Cell();
  const Vec3 ws = CellCenterWS(cell, 0);
  const TemplateRef& tpl = flyingTileTemplate ? flyingTileTemplate : templateToPlace;
  if (!tpl) return;  // nothing to place: the cell stays locked
  // The new tile joins the board's grid, so its cell is computed like the others.
  GameObject* parent = nullptr;
  if (Tilemap* map = boardTilemap.get()) parent = &map->gameObject();
  GameObject* tile = SceneLoader::Instantiate(world(), tpl, parent);
  if (!tile) return;
  tile->SetPosition({ws.x, ws.y, ws.z - 0.2f});
  tile->SetLocalEulerAngles({0, 0, 0});
  TileCornerController* corners = tile->GetComponent<TileCornerController>();
  _boardCells.insert(cell);
  ++_boardVersion;
  _expandedCells.insert(cell);
  ++_tilesGrowing;
  hooks::NoteTileUnlocked();
  _moveToCapture = true;
  if (corners) _backgroundTiles[cell] = corners->RefTo<TileCornerController>();
  UpdateAffectedTileCorners(cell, false);
  SoundManager::Play(SfxID::NewTile, 1);
  tile->SetLocalScale({0, 0, 0});
  Ref<GameManager> self = RefTo<GameManager>();
  Ref<GameObject> tileRef = tile->GetRef();
  const bool hadCorners = corners != nullptr;
  tween::Scale(world().tweens(), *tile, 1.0f, tileGrowDur).SetEase(tileGrowEase).OnComplete([=] {
    if (GameManager* gm = self.get()) gm->OnTileGrown(cell, tileRef, hadCorners);
  });
  // The level is won the moment its last tile opens: the progress is written
  // now, not when the win has played out, so closing the game meanwhile
  // keeps it.
  if (!endlessMode && !HasAnyActivationIndicators()) hooks::LevelBoardCleared();
}

void GameManager::OnTileGrown(Cell cell, Ref<GameObject> tile, bool hadCorners) {
  if (_tilesGrowing > 0) --_tilesGrowing;
  if (GameObject* t = tile.get()) {
    t->SetPosition(CellCenterWS(cell, 0));
    if (!hadCorners)
      if (auto* corners = t->GetComponent<TileCornerController>()) {
        _backgroundTiles[cell] = corners->RefTo<TileCornerController>();
        UpdateAffectedTileCorners(cell, false);
      }
  }
  FinishTileActivation();
}

void GameManager::UpdateAllTileCorners(bool animate) {
  for (auto& [cell, c] : _backgroundTiles)
    if (TileCornerController* tc = c.get()) tc->UpdateCorners(cell, _boardCells, animate);
}

void GameManager::UpdateAffectedTileCorners(Cell position, bool animateCenter) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const Cell c{position.x + dx, position.y + dy};
      auto it = _backgroundTiles.find(c);
      if (it == _backgroundTiles.end()) continue;
      if (TileCornerController* tc = it->second.get())
        tc->UpdateCorners(c, _boardCells, (dx == 0 && dy == 0) ? animateCenter : true);
    }
}

// Runs when the new tile has grown in.
void GameManager::FinishTileActivation() {
  --_remainingSelection;
  if (!endlessMode) {
    const bool anyLeft = HasAnyActivationIndicators();
    if (_remainingSelection <= 0) {
      ExitActivationMode();
      if (!anyLeft) {
        if (BarManager* b = barManager.get()) b->StopPulseLoop();
        world().tweens().Kill(POPUP_ID);
        RequestStateCheck();
        return;
      }
      EndLevelUpPause();
    } else if (!anyLeft) {
      RequestStateCheck();
      return;
    }
  } else if (_remainingSelection <= 0) {
    ExitActivationMode();
    EndLevelUpPause();
  }
  if (WordSelector* ws = WordSelector::Instance()) ws->RefreshCardStates();
  RequestStateCheck();
}

}  // namespace qs::game
