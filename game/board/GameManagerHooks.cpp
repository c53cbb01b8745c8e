#include "game/board/GameManagerHooks.h"

#include "game/board/EndlessAchievementController.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/save/SaveManager.h"
#include "game/services/LeaderboardService.h"
#include "game/ui/EndlessWorldUiController.h"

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
// The systems below are joining the game one by one; until each is in, its
// hook has nobody to tell.
void AfterLevelWon(World&) {}
bool FadeAndLoad(World&, int) { return false; }

}  // namespace qs::game::hooks
