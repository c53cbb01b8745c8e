#include "game/board/GameManagerHooks.h"

#include <string>

#include "engine/core/World.h"
#include "game/board/EndlessAchievementController.h"
#include "game/board/GameManager.h"
#include "game/daily/DailyChallenge.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/progress/BestRuns.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"
#include "game/services/LeaderboardService.h"
#include "game/stats/PlayerStats.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/words/WordSelector.h"

namespace qs::game::hooks {

int CurrentEndlessScore() {
  EndlessScoreManager* s = EndlessScoreManager::Instance();
  return s ? s->CurrentScore() : 0;
}

void NoteWordPlaced(const std::u16string& word) {
  PlayerStats::NoteWordPlaced(ToUtf8(word));
  DailyChallenge::NoteWordPlaced();
}

void NoteTileUnlocked() {
  PlayerStats::NoteTileUnlocked();
  DailyChallenge::NoteTileUnlocked();
}

void NoteEndlessRunOver(int score) {
  PlayerStats::NoteRunOver(score);
  DailyChallenge::FinishRun(score);
}

void NoteLevelWon() { PlayerStats::NoteLevelWon(); }

void SubmitEndlessScore(int score) {
  // The local list first: it is saved at once, whatever the platform does with the score.
  const EndlessScoreManager* s = EndlessScoreManager::Instance();
  BestRuns::Record(score, s ? s->WordsThisRun() : 0);
  LeaderboardService::SubmitScore("endless_main", score);
}

void RecordAbandonedEndlessRun() {
  const GameManager* gm = GameManager::Instance();
  const EndlessScoreManager* s = EndlessScoreManager::Instance();
  // A lost run was recorded when it was lost.
  if (!gm || !s || gm->IsGameFinished()) return;
  BestRuns::Record(s->CurrentScore(), s->WordsThisRun());
  // A run given up after a move ends like a lost one for the statistics and
  // the daily record; one given up before any move was never played.
  const bool moved = s->WordsThisRun() > 0;
  if (moved) PlayerStats::NoteRunOver(s->CurrentScore());
  DailyChallenge::AbandonRun(moved, s->CurrentScore());
}

void NotifyBoardClear() {
  if (auto* ach = EndlessAchievementController::Instance()) ach->NotifyBoardClear();
}

void DeleteSavedRun() {
  SaveManager::ClearSnapshot();
  SaveManager::Delete();
}
bool ShowEndScreen(World&, int score) {
  EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  if (!ui) return false;
  ui->ShowGameOver(score);
  return true;
}

void LevelBoardCleared() {
  if (LevelManager* lm = LevelManager::Instance()) lm->RecordLevelWon();
}

// The level mode: the next level after a win, and reloads, through the
// screen fader when there is one.
void AfterLevelWon(World&) {
  LevelManager* lm = LevelManager::Instance();
  ScreenOverlayFader* fader = ScreenOverlayFader::Instance();
  if (fader && lm) {
    if (lm->TotalLevelCount() > 0) fader->StartWinTransition();
  } else if (lm) {
    lm->LoadNextLevel();
  }
}

bool FadeAndLoad(World& world, int buildIndex) {
  ScreenOverlayFader* fader = ScreenOverlayFader::Instance();
  if (!fader) return false;
  // Dropped while the fader is busy: one transition at a time.
  World* w = &world;
  const std::string name = world.ActiveSceneName();
  fader->StartSimpleFadeAndLoad([w, buildIndex, name] {
    if (buildIndex >= 0)
      w->LoadScene(buildIndex);
    else
      w->LoadScene(name);
  });
  return true;
}

bool StartCardsPending() {
  WordSelector* ws = WordSelector::Instance();
  return ws && ws->IsActiveAndEnabled() && !ws->StartWaveBegun();
}

bool StartCardsDealing() {
  WordSelector* ws = WordSelector::Instance();
  return ws && ws->IsActiveAndEnabled() && !ws->StartWaveDone();
}

bool ScreenTransitionRunning() {
  ScreenOverlayFader* fader = ScreenOverlayFader::Instance();
  return fader && fader->IsTransitioning();
}

}  // namespace qs::game::hooks
