#pragma once
// The player's statistics over every run on this device: kept in the
// settings and saved the moment they change, like the best score, so an
// unclean exit loses at most the run in flight.

#include <string>

namespace qs::game {

class PlayerStats {
 public:
  static constexpr const char* kRunsKey = "Stats_Runs";
  static constexpr const char* kScoreTotalKey = "Stats_ScoreTotal";
  static constexpr const char* kWordsKey = "Stats_Words";
  static constexpr const char* kLongestWordKey = "Stats_LongestWord";
  static constexpr const char* kTilesKey = "Stats_Tiles";
  static constexpr const char* kLevelsWonKey = "Stats_LevelsWon";
  // The endless best score is the score keeper's own key.
  static constexpr const char* kBestKey = "Endless_HighScore";

  // A word went onto the board (any mode). The longest is kept by letters;
  // the first of equal length stays.
  static void NoteWordPlaced(const std::string& word);
  static void NoteTileUnlocked();
  // An endless run (the daily included) ended with this score.
  static void NoteRunOver(int score);
  static void NoteLevelWon();

  struct View {
    int runs = 0, best = 0, average = 0, words = 0, tiles = 0, levelsWon = 0, streak = 0, bestStreak = 0;
    std::string longestWord;
  };
  // Average is the whole-number mean of the ended runs' scores (0 with none).
  static View Read();
};

}  // namespace qs::game
