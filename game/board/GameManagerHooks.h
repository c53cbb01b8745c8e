#pragma once
// The board's calls into systems that live beside it (score, leaderboard,
// achievements, the run's save file, the endless interface, level flow).
// Each does nothing when its system is not in the game or the scene.

#include <string>

namespace qs {
class World;
}

namespace qs::game::hooks {

int CurrentEndlessScore();
// What the statistics and the daily record hear of: a word on the board, a
// tile unlocked, an endless run lost with its score, a level won.
void NoteWordPlaced(const std::u16string& word);
void NoteTileUnlocked();
void NoteEndlessRunOver(int score);
void NoteLevelWon();
void SubmitEndlessScore(int score);
// A run given up from the menu (a new run started over it) still counts
// among the device's best runs, as its score already counted for the best score.
void RecordAbandonedEndlessRun();
void NotifyBoardClear();
void DeleteSavedRun();
// Shows the end screen with the final score; false when the scene has none.
bool ShowEndScreen(World& world, int score);
// The last locked tile of a level has opened: the win is recorded at once.
void LevelBoardCleared();
// After the level-mode win wave: the next level, through the fader when there is one.
void AfterLevelWon(World& world);
// Reloads the scene through the screen fader; false when there is no fader.
bool FadeAndLoad(World& world, int buildIndex);
// The screen fader covers or uncovers the screen (board input waits).
bool ScreenTransitionRunning();
// The card queue has not dealt the run's first cards yet: a board without
// cards is not judged before they come.
bool StartCardsPending();
// The start wave is not over: a run caught between two of its cards would
// be saved with half a hand.
bool StartCardsDealing();

}  // namespace qs::game::hooks
