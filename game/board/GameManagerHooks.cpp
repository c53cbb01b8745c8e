#include "game/board/GameManagerHooks.h"

namespace qs::game::hooks {

// The systems these reach are joining the game one by one; until each is in,
// its hook has nobody to tell.
int CurrentEndlessScore() { return 0; }
void SubmitEndlessScore(int) {}
void NotifyBoardClear() {}
void DeleteSavedRun() {}
bool ShowEndScreen(World&, int) { return false; }
void AfterLevelWon(World&) {}
bool FadeAndLoad(World&, int) { return false; }

}  // namespace qs::game::hooks
