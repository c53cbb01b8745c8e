// The run snapshot: captured and written after each settled move (and kept
// in memory after each settled check), written again when the app goes to
// the background or quits, and rebuilt on the next start.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/board/TileCornerController.h"
#include "game/daily/DailyChallenge.h"
#include "game/progress/BarManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"
#include "game/stats/RecordsSave.h"
#include "game/words/LetterPicker.h"
#include "game/words/WordSelector.h"

namespace qs::game {

namespace {
// The value an optional field holds, made present: assignments to it then
// reuse the memory the field had.
template <class T>
T& Present(std::optional<T>& field) {
  return field ? *field : field.emplace();
}
}  // namespace

void GameManager::CaptureStableSnapshot() {
  // Filled in place on every settled board: the last snapshot's memory
  // serves again, so the frame the board settles allocates nothing.
  FillSnapshot(SaveManager::SnapshotToFill());
}

void GameManager::PrepareSnapshotRoom() {
  // The first capture of a run would take its memory in the frame the board
  // first settles: it is taken now, at load. A snapshot already pending
  // (a restored run) keeps its content; only the board's room is added.
  SaveData& room = SaveManager::SnapshotRoom();
  if (!SaveManager::HasPendingSnapshot()) FillSnapshot(room);
  const size_t most = _boardCells.size() + world().ComponentsOfType<ActivationIndicator>().size();
  room.gridCells.reserve(most);
  room.expandedCells.reserve(most);
}

void GameManager::FillSnapshot(SaveData& d) const {
  // Every field is set, also those a missing component leaves at their defaults.
  Present(d.appVersion) = SaveManager::APP_VERSION;
  DailyChallenge::AssignSlot(Present(d.sceneName), world().ActiveSceneName());
  if (LetterPicker* lp = LetterPicker::Instance()) {
    Present(d.activeLetterBankString) = lp->ActiveLetterBankString();
    Present(d.bank).assign(lp->Bank().begin(), lp->Bank().end());
    Present(d.remainingLetters) = lp->RemainingLetters();
    Present(d.availableWords) = lp->AvailableWords();
    d.bankProgress = lp->BankProgress();
    d.runtimeMinWordLength = lp->RuntimeMinWordLength();
    d.runtimeMaxWordLength = lp->RuntimeMaxWordLength();
  } else {
    d.activeLetterBankString.reset();
    d.bank.reset();
    d.remainingLetters.reset();
    d.availableWords.reset();
    d.bankProgress = d.runtimeMinWordLength = d.runtimeMaxWordLength = 0;
  }
  d.gridCells.clear();
  for (const auto& [cell, ci] : _grid) d.gridCells.push_back({cell.x, cell.y, ci.letter, ci.overlap});
  d.hadGridCells = true;
  d.expandedCells.clear();
  for (const Cell& c : _expandedCells) d.expandedCells.push_back({c.x, c.y});
  d.hasShownEndlessWinMessage = _hasShownEndlessWinMessage;
  if (WordSelector* ws = WordSelector::Instance()) {
    ws->GetCardWords(Present(d.activeCardWords));
    d.alternateRotation = ws->AlternateRotation();
  } else {
    d.activeCardWords.reset();
    d.alternateRotation = false;
  }
  if (BarManager* b = barManager.get()) {
    d.barFillIndex = b->CurrentFill();
    d.barClearPending = b->IsClearPending();
  } else {
    d.barFillIndex = 0;
    d.barClearPending = false;
  }
  d.pendingPoints = (_isLevelUpPause ? CountHeldPopups() : 0) + _restoredPendingPoints;
  if (EndlessScoreManager* s = EndlessScoreManager::Instance()) {
    d.currentScore = s->CurrentScore();
    d.wordsPlaced = s->WordsThisRun();
    d.didCelebrateRecordThisRun = s->DidCelebrateRecordThisRun();
    d.canCelebrateRecordThisRun = s->CanCelebrateRecordThisRun();
  } else {
    d.currentScore = 0;
    d.wordsPlaced = 0;
    d.didCelebrateRecordThisRun = d.canCelebrateRecordThisRun = false;
  }
}

int GameManager::CountHeldPopups() const {
  // Walked rather than searched by tag: a capture takes no memory.
  int n = 0;
  for (const auto& o : world().Objects())
    if (!o->IsDestroyRequested() && o->tag() == "Popup") ++n;
  return n;
}

void GameManager::LandRestoredPendingPoints() {
  // One by one, as popups land: a point that fills the bar again starts the
  // next level-up, and the rest wait for it as held popups would.
  BarManager* bar = barManager.get();
  while (_restoredPendingPoints > 0 && !_isLevelUpPause && !_isGameFinished) {
    --_restoredPendingPoints;
    if (bar) bar->AddPoints(1);
    if (endlessMode) AddScorePoint();
  }
}

bool GameManager::IsMoveSettled() const {
  return !world().tweens().AnyPlayingToAnEnd() && _tilesGrowing == 0 && !hooks::StartCardsDealing() &&
         !hooks::ScreenTransitionRunning();
}

void GameManager::LateUpdate() {
  // The run on disk follows the player: each move is written as soon as its
  // points are counted and its cards dealt, so a kill at any later moment
  // finds it. A full bar waiting for its tile is such a moment too; guidance
  // and pulse loops never keep it from coming.
  if (_moveToCapture && IsMoveSettled()) CaptureSettledMove();
}

void GameManager::CaptureSettledMove() {
  if (_isGameFinished || _isRestartWithShrinkInProgress) return;
  _moveToCapture = false;
  CaptureStableSnapshot();
  WritePendingRun();
}

void GameManager::WritePendingRun() {
  // A tool watching the writes sees each board before the file can hold it,
  // and waits for its write: whatever moment it is stopped at, the file
  // holds the last board it saw or the one before. (What is pending is the
  // board as it stands: it was captured at the last settled moment, and
  // nothing has moved since but what SettleMoveInFlight played out.)
  if (const auto& observer = SaveManager::CaptureObserver()) {
    if (!SaveManager::PendingDiffersFromFile()) return;
    observer();
    SaveManager::FlushToDisk();
    SaveManager::FinishWrites();
    return;
  }
  SaveManager::FlushToDisk();
}

void GameManager::SettleMoveInFlight() {
  if (!_moveToCapture || _isGameFinished || _isRestartWithShrinkInProgress) return;
  // The app is leaving (or may be killed in the background) while a move
  // still plays out: its animations jump to their ends, so its points land
  // and its cards are dealt, and that board is what gets written. Each round
  // may start the next step of the move (a full bar's level-up); a move has
  // only a few, so the bound is never reached by a real one.
  TweenManager& tm = world().tweens();
  for (int round = 0; round < 64 && tm.AnyPlayingToAnEnd(); ++round) tm.CompletePlayingToAnEnd();
  if (IsMoveSettled()) CaptureSettledMove();
}

void GameManager::OnApplicationPause(bool paused) {
  if (!paused || _isGameFinished) return;
  SettleMoveInFlight();
  WritePendingRun();
  SaveRecordsIfChanged();
}

void GameManager::OnApplicationQuit() {
  if (!_isGameFinished) {
    SettleMoveInFlight();
    WritePendingRun();
  }
  SaveRecordsIfChanged();
  SaveManager::FinishWrites();
}

bool GameManager::TryRestoreFromSave() {
  std::optional<SaveData> loaded = SaveManager::Load();
  if (!loaded) return false;
  const SaveData& d = *loaded;
  if (LetterPicker* lp = LetterPicker::Instance()) {
    std::set<char16_t> bank(d.bank->begin(), d.bank->end());
    lp->RestoreState(d.activeLetterBankString.value_or(u""), std::move(bank),
                     d.remainingLetters.value_or(std::vector<char16_t>{}), *d.availableWords, d.bankProgress,
                     d.runtimeMinWordLength, d.runtimeMaxWordLength);
  }
  const TemplateRef& tpl = flyingTileTemplate ? flyingTileTemplate : templateToPlace;
  GameObject* parent = boardTilemap ? &boardTilemap->gameObject() : nullptr;
  for (const SaveData::Vec2& v : d.expandedCells) {
    const Cell cell{v.x, v.y};
    if (IsCellAllowed(cell)) continue;  // already part of the scene's board
    if (tpl) {
      if (GameObject* tile = SceneLoader::Instantiate(world(), tpl, parent)) {
        const Vec3 ws = CellCenterWS(cell, 0);
        tile->SetPosition({ws.x, ws.y, ws.z - 0.2f});
        tile->SetPosition(ws);
        if (auto* corners = tile->GetComponent<TileCornerController>())
          _backgroundTiles[cell] = corners->RefTo<TileCornerController>();
      }
    }
    _boardCells.insert(cell);
    _expandedCells.insert(cell);
    ++_boardVersion;
  }
  for (ActivationIndicator* ind : world().FindObjectsOfType<ActivationIndicator>())
    if (_expandedCells.count(ind->Cell())) world().Destroy(&ind->gameObject());
  UpdateAllTileCorners(false);
  for (const CellSaveData& c : d.gridCells) {
    const Cell cell{c.x, c.y};
    // A letter only stands on a playable cell, and on one cell once.
    if (!IsCellAllowed(cell) || _grid.count(cell)) continue;
    AddPlacedLetter(cell, c.letter, c.overlap);
  }
  UpdateAllTileCorners(false);
  if (BarManager* b = barManager.get()) b->RestoreFill(d.barFillIndex, d.barClearPending);
  if (EndlessScoreManager* s = EndlessScoreManager::Instance())
    s->RestoreState(d.currentScore, d.didCelebrateRecordThisRun, d.canCelebrateRecordThisRun, d.wordsPlaced);
  if (WordSelector* ws = WordSelector::Instance()) {
    // A run under way that had no cards left keeps none; only a run saved
    // before anything happened gets the start wave for an empty list.
    const bool played = !d.gridCells.empty() || !d.expandedCells.empty() || d.barFillIndex > 0 ||
                        d.barClearPending || d.currentScore > 0;
    ws->PrepareRestore(d.activeCardWords.value_or(std::vector<std::u16string>{}), d.alternateRotation,
                       played && d.activeCardWords.has_value());
  }
  _hasShownEndlessWinMessage = d.hasShownEndlessWinMessage;
  if (d.barClearPending) _restoredPendingPoints = d.pendingPoints;
  if (d.barClearPending && !_isSelectingExpansion) {
    _activationDeferred = true;
    StartRoutine(DeferredEnterActivationMode());
  }
  // The file stays on disk until a newer snapshot replaces it, so an exit of
  // any kind (even a kill) before the next pause still finds this run; and
  // the restored run is pending, so a pause before the board settles again
  // writes it back.
  SaveManager::CaptureSnapshot(d);
  Log::Info("[Save] Restored the run of " + world().ActiveSceneName() + " from " +
            SaveManager::FilePath().filename().string());
  return true;
}

Routine GameManager::DeferredEnterActivationMode() {
  while (hooks::ScreenTransitionRunning()) co_await NextFrame{};
  co_await Seconds{0.5f};
  _activationDeferred = false;
  if (_isGameFinished || _isSelectingExpansion) co_return;
  // The saved bar was full and waiting for its tile: resume that level-up
  // where the live one stood after its wave, inside the pause, so that the
  // tile's activation ends the pause and empties the bar. Activation alone
  // would leave the bar full for good, dropping every later point.
  BeginLevelUpPause();
  if (HasAnyActivationIndicators() || !endlessMode) {
    EnterActivationMode(1);
  } else {
    EndLevelUpPause();
    NotifyAllTilesUnlockedIfNeeded();
  }
}

}  // namespace qs::game
