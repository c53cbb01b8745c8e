#include "game/board/GameManager.h"

#include "engine/core/Camera.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/EndlessAchievementController.h"
#include "game/board/GameManagerHooks.h"
#include "game/board/LetterMarks.h"
#include "game/board/LetterVisuals.h"
#include "game/board/Tile.h"
#include "game/board/TileCornerController.h"
#include "game/daily/DailyChallenge.h"
#include "game/options/PlayerOptions.h"
#include "game/progress/BarManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"

namespace qs::game {

GameManager* GameManager::Instance() { return SingleInstance<GameManager>::Get(); }

BarManager* GameManager::BarMgr() const { return barManager.get(); }

void GameManager::ReadFields(FieldReader& f) {
  f.TemplateField("letterTemplate", letterTemplate);
  f.TemplateField("countTextTemplate", countTextTemplate);
  f.TemplateField("templateToPlace", templateToPlace);
  f.TemplateField("crossTemplate", crossTemplate);
  f.TemplateField("popupTemplate", popupTemplate);
  f.TemplateField("flyingTileTemplate", flyingTileTemplate);
  f.TemplateField("removalDiscTemplate", removalDiscTemplate);
  f("endlessMode", endlessMode)("gameOverBackgroundColor", gameOverBackgroundColor)(
      "cameraFadeDuration", cameraFadeDuration)("letterFadeDuration", letterFadeDuration)(
      "indicatorShrinkDuration", indicatorShrinkDuration)("crossAppearDuration", crossAppearDuration)(
      "perIndicatorDelay", perIndicatorDelay)("crossWobbleAngle", crossWobbleAngle)(
      "crossWobbleSpeed", crossWobbleSpeed)("gameOverPreCrossDelay", gameOverPreCrossDelay)(
      "gameOverClickEnableDelay", gameOverClickEnableDelay)("winSound", winSound)(
      "winFadeOutDuration", winFadeOutDuration)("winWaveStartDelay", winWaveStartDelay)(
      "winTileVanishDuration", winTileVanishDuration)("winDelayBetweenTiles", winDelayBetweenTiles)(
      "winDelayBetweenRows", winDelayBetweenRows)("winTileVanishEase", winTileVanishEase);
  f("popupFlightDur", popupFlightDur)("popupSpawnDelay", popupSpawnDelay)("popupEase", popupEase)(
      "popupArcOffset", popupArcOffset)("popupFlipSide", popupFlipSide)("popupGrowDur", popupGrowDur)(
      "popupShrinkDur", popupShrinkDur)("popupGrowEase", popupGrowEase)("popupShrinkEase", popupShrinkEase);
  f("previewColor", previewColor)("previewErrorColor", previewErrorColor)(
      "placedLetterColor", placedLetterColor)("placedCountColor", placedCountColor)("overlapHighlightColor",
                                                                                    overlapHighlightColor);
  f("letterPulsePeak", letterPulsePeak)("letterPulsePeakOvlp", letterPulsePeakOvlp)(
      "letterPulseTime", letterPulseTime)("letterWaveDelay", letterWaveDelay)(
      "letterPulseEaseOut", letterPulseEaseOut)("letterPulseEaseIn", letterPulseEaseIn);
  f("discWaveDelay", discWaveDelay)("discFlightDur", discFlightDur)("discEase", discEase)(
      "discGrowDur", discGrowDur)("discShrinkDur", discShrinkDur)("discGrowEase", discGrowEase)(
      "discShrinkEase", discShrinkEase);
  f("previewZ", previewZ)("placedZ", placedZ)("previewSorting", previewSorting)(
      "placedSorting", placedSorting)("letterShrinkDur", letterShrinkDur)(
      "letterShrinkEase", letterShrinkEase)("tileGrowDur", tileGrowDur)("tileGrowEase", tileGrowEase)(
      "restartShrinkDuration", restartShrinkDuration)("restartShrinkEase", restartShrinkEase);
}

void GameManager::Awake() {
  world().time().SetTargetFrameRate(60);
  if (!SingleInstance<GameManager>::ClaimOrDestroyObject(*this)) return;
  // The daily board deals from the day's seed. Seeded here, before the
  // letter picker and the cards awake, so the bank and the first cards are
  // the same on every device; a run restored from its slot does not care.
  if (endlessMode && DailyChallenge::Active())
    SharedRandom().Seed(DailyChallenge::SeedFor(DailyChallenge::RunDay()));
  if (Camera* c = world().MainCamera()) mainCamera = c->RefTo<Camera>();
  if (Tilemap* t = world().FindObjectOfType<Tilemap>()) boardTilemap = t->RefTo<Tilemap>();
  if (BarManager* b = world().FindObjectOfType<BarManager>()) barManager = b->RefTo<BarManager>();
  if (endlessMode) {
    if (!EndlessScoreManager::Instance())
      world().CreateObject("EndlessScoreManager")->AddComponent<EndlessScoreManager>();
    if (auto* ach = EndlessAchievementController::GetOrCreateRuntimeInstance())
      endlessAchievementController = ach->RefTo<EndlessAchievementController>();
  }
  ScanBoard();
  FindBackgroundTiles();
  // After a restart the tiles start from the corners the old board had.
  UpdateAllTileCorners(ApplyRestartTileCornerSnapshotIfAvailable());
  CacheActivationIndicatorRestartTemplate();
}

void GameManager::Start() {
  SaveManager::EnterScene(DailyChallenge::SlotFor(world().ActiveSceneName()));
  const bool restored = TryRestoreFromSave();
  if (endlessMode && DailyChallenge::Active()) DailyChallenge::BeginRun(restored);
  PlayerOptions::ApplyAll(world());
  // Room for every indicator, so entering the activation mode (a level-up
  // frame) takes no memory for the list of them.
  _indicatorScratch.reserve(world().ComponentsOfType<ActivationIndicator>().size());
  PrepareSnapshotRoom();
  RequestStateCheck();
}

void GameManager::OnDestroy() { SingleInstance<GameManager>::Release(*this); }

void GameManager::Update() {
  if (hooks::ScreenTransitionRunning()) return;
  // A level whose last locked tile is open is won at the next settled check;
  // a word placed before it would send points into the held level-up pause
  // and keep the board from ever settling.
  if (!endlessMode && _isLevelUpPause && !_isSelectingExpansion && !_isGameFinished &&
      !HasAnyActivationIndicators())
    return;
  const Input& in = world().input();
  if (_isGameFinished && in.PointerPressed()) {
    // One tap speeds the running win or lose animation up, once per scene.
    if (isAnimatingWin && !hasSpedUp) {
      hasSpedUp = true;
      winDelayBetweenTiles *= 0.5f;
      winDelayBetweenRows *= 0.5f;
    } else if (isAnimatingLose && !hasSpedUp) {
      hasSpedUp = true;
      perIndicatorDelay *= 0.5f;
    }
  }
  if (!_isGameOverStateActive) {
    if (_isInputBlockedExternally || _isGameFinished) return;
    if (!_isSelectingExpansion) {
      if (in.PointerPressed()) BeginDraw();
      if (_isDrawing) {
        if (in.PointerHeld()) ContinueDraw();
        if (_isDrawing && in.PointerReleased()) EndDraw();
      }
    } else if (in.PointerPressed()) {
      TryActivateIndicator();
    }
    return;
  }
  if (_allowGameOverTapRestartFallback && in.PointerPressed()) {
    _allowGameOverTapRestartFallback = false;
    _isGameOverStateActive = false;
    RestartCurrentScene();
  }
}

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
  ++_boardVersion;
}

void GameManager::FindBackgroundTiles() {
  _backgroundTiles.clear();
  for (TileCornerController* c : world().FindObjectsOfType<TileCornerController>()) {
    if (Tile* t = c->gameObject().GetComponent<Tile>())
      _backgroundTiles[t->Cell()] = c->RefTo<TileCornerController>();
  }
}

}  // namespace qs::game

namespace qs::game {

GameObject* GameManager::CreateLetterObject(char16_t c, Cell cell, float z, int sorting, Color color) {
  if (!letterTemplate) return nullptr;
  GameObject* o = SceneLoader::Instantiate(world(), letterTemplate);
  if (!o) return nullptr;
  o->SetPosition(CellCenterWS(cell, z));
  o->SetLocalEulerAngles({0, 0, 0});
  SetFirstSpriteOrder(*o, sorting);
  if (Ref<TextLabel> l = FirstLabel(*o)) {
    SetLabelText(*l, ToUtf8(std::u16string(1, c)));
    SetLabelColor(*l, color);
    // The letter itself draws just above its own plate, so a preview letter
    // and its plate both cover a placed letter beneath.
    l->sortingOrder = sorting + 1;
    if (_letterBaseFontSize <= 0) _letterBaseFontSize = l->style.fontSize;
    l->style.fontSize = _letterBaseFontSize * PlayerOptions::TextScale();
  }
  return o;
}

void GameManager::ShowCrossedMark(CellInfo& ci) {
  if (GameObject* o = ci.go.get())
    ShowLetterMark(*o, LetterMark::CrossedRing, ci.overlap > 1 && PlayerOptions::HighContrast(),
                   overlapHighlightColor, placedSorting + 1);
}

void GameManager::ApplyPlayerOptions() {
  const float scale = PlayerOptions::TextScale();
  for (auto& [cell, ci] : _grid) {
    if (TextLabel* l = ci.letterLabel.get(); l && _letterBaseFontSize > 0)
      l->style.fontSize = _letterBaseFontSize * scale;
    ShowCrossedMark(ci);
  }
  for (Ref<GameObject>& p : _previewLetters)
    if (GameObject* o = p.get(); o && _letterBaseFontSize > 0)
      if (Ref<TextLabel> l = FirstLabel(*o)) l->style.fontSize = _letterBaseFontSize * scale;
  RecolorPreview();
}

// The score keeper and the achievement rules join the board with the endless
// scoring; until they are in a scene these calls have nobody to tell.
void GameManager::NotifyMoveCommitted() {
  if (!endlessMode) return;
  if (auto* ach = endlessAchievementController.get()) ach->NotifyPlayerMoveCommitted();
}

void GameManager::NotifyLettersRemoved(int count, bool wholeWord) {
  auto* ach = endlessAchievementController.get();
  if (!ach) return;
  ach->NotifyLettersRemovedInSingleMove(count);
  if (wholeWord) ach->NotifyWholeWordDown();
}

void GameManager::AddScorePoint() {
  if (auto* score = EndlessScoreManager::Instance()) score->AddScore(1);
}

}  // namespace qs::game
