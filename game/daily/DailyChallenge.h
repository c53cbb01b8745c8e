#pragma once
// The daily board: one run a day that is the same for every player. Its
// seed comes from the UTC date alone, so every device deals the same board,
// bank and first cards that day. It plays on the endless scene in a save
// slot of its own (an endless run in progress is kept), and only the day's
// first attempt is scored: later attempts play the same board unscored.
//
// The record (best daily, streak of consecutive scored days, the day's
// result) lives in the settings and is saved the moment it changes, as the
// best score is, so an unclean exit loses at most the run in flight.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/daily/CalendarDate.h"

namespace qs::game {

class DailyChallenge {
 public:
  // Settings keys.
  static constexpr const char* kRunDateKey = "Daily_RunDate";  // the day of the daily run kept in its slot
  static constexpr const char* kAttemptDateKey = "Daily_AttemptDate";  // the day whose scored attempt began
  static constexpr const char* kScoredRunKey = "Daily_ScoredRun";  // 1: the kept daily run is the scored one
  static constexpr const char* kLastScoredDateKey = "Daily_LastScoredDate";
  static constexpr const char* kLastScoreKey = "Daily_LastScore";
  static constexpr const char* kBestKey = "Daily_Best";
  static constexpr const char* kStreakKey = "Daily_Streak";
  static constexpr const char* kBestStreakKey = "Daily_BestStreak";
  static constexpr const char* kRunWordsKey = "Daily_RunWords";
  static constexpr const char* kRunTilesKey = "Daily_RunTiles";
  // The slot suffix of the daily run's snapshot and the file it is kept in.
  static constexpr std::string_view kSlotSuffix = "#daily";
  static constexpr const char* kSaveFileName = "save_daily.json";

  // The seed of a day: FNV-1a over its "YYYY-MM-DD" text. Fixed here for
  // good: changing it would give everyone a different board for past days.
  static std::uint32_t SeedFor(const CalendarDate& date);

  // --- the mode (lives across scene loads, not across starts) ---
  // The next endless scene plays today's daily. A kept daily run of an
  // earlier day is dropped (a new day is a new board).
  static void Enter();
  // The next endless scene plays the endless run again.
  static void Leave();
  static bool Active();
  // The save slot a play scene's run is kept under: the scene's name, or
  // the name with kSlotSuffix while the daily is on an endless scene.
  static std::string SlotFor(std::string_view sceneName);
  // The same into a text of the caller's, in the memory it has: the run's
  // snapshot names its slot on every capture.
  static void AssignSlot(std::string& out, std::string_view sceneName);
  static bool IsDailySlot(std::string_view slot);

  // --- one attempt ---
  // A daily run starts on the board. `restored` is true when it came back
  // from its slot (the attempt goes on); a fresh start is the day's scored
  // attempt when none began today, else an unscored replay. Reseeds the
  // shared randomness from the day.
  static void BeginRun(bool restored);
  // This run counts for the record.
  static bool RunIsScored();
  // The daily run that ended last was the day's scored attempt.
  static bool LastFinishedRunScored();
  static void NoteWordPlaced();
  static void NoteTileUnlocked();
  // The run is over: a scored run writes the day's result, the best daily
  // and the streak.
  static void FinishRun(int score);
  // The run is given up for a new one (the menu's "New run"): after a move
  // the scored attempt ends with this score; before any move it was never
  // played, and the day's next fresh start is the scored attempt again.
  static void AbandonRun(bool moved, int score);

  // --- the record, for today ---
  struct Record {
    std::string date;
    std::uint32_t seed = 0;
    bool played = false;  // today's scored attempt has begun
    bool scored = false;  // today's scored result is in
    int streak = 0;       // consecutive days with a scored result, today or yesterday included
    int bestStreak = 0;
    int best = 0;
    int todayScore = 0;  // valid when scored
  };
  static Record Today();
  // The day the kept (or last) daily run was dealt for.
  static CalendarDate RunDay();
  static int RunWords();
  static int RunTiles();
  // "Quillsong daily 2027-01-04: 132 points, 18 words, 5 tiles"
  static std::string ResultText(int score);

  static void ResetForTests();
};

}  // namespace qs::game
