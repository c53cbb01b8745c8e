#include "game/board/GameManagerHooks.h"

#include <string>

#include "engine/core/World.h"
#include "game/board/EndlessAchievementController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenOverlayFader.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"
#include "game/services/LeaderboardService.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/words/WordSelector.h"

namespace qs::game::hooks {

int CurrentEndlessScore() {
  EndlessScoreManager* s = EndlessScoreManager::Instance();
  return s ? s->CurrentScore() : 0;
}

void SubmitEndlessScore(int score) { LeaderboardService::SubmitScore("endless_main", score); }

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
