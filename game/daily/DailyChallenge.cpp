#include "game/daily/DailyChallenge.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/DataPaths.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "game/stats/RecordsSave.h"

namespace qs::game {

namespace {

struct ModeState {
  bool active = false;
  bool runScored = false;
  bool lastFinishedScored = false;
};

ModeState& State() {
  static ModeState s;
  return s;
}

// One more, stopping at the top of the type: a damaged or edited settings
// file may hold any number.
int PlusOne(int v) { return v < INT32_MAX ? std::max(0, v) + 1 : v; }

void Bump(const char* key) {
  Settings().SetInt(key, PlusOne(Settings().GetInt(key, 0)));
  NoteRecordsChanged();
}

}  // namespace

CalendarDate DailyChallenge::RunDay() {
  return CalendarDate::Parse(Settings().GetString(kRunDateKey)).value_or(TodayUtc());
}

std::uint32_t DailyChallenge::SeedFor(const CalendarDate& date) {
  std::uint32_t h = 2166136261u;
  for (char c : date.ToString()) {
    h ^= std::uint8_t(c);
    h *= 16777619u;
  }
  return h;
}

void DailyChallenge::Enter() {
  State().active = true;
  const std::string today = TodayUtc().ToString();
  SettingsStore& s = Settings();
  if (s.GetString(kRunDateKey) == today) return;
  // Yesterday's daily is not today's board: its kept run goes.
  const auto file = CurrentDataPaths().DataFile(kSaveFileName);
  if (Files::Exists(file)) {
    Log::Info("[Daily] The kept daily run is from " + s.GetString(kRunDateKey, "an earlier day") +
              "; today's board starts fresh");
    const FileStatus st = Files::Delete(file);
    if (!st.Ok()) Log::Warning("[Daily] Could not delete the old daily run: " + st.message);
  }
  s.SetString(kRunDateKey, today);
  s.SetInt(kScoredRunKey, 0);
  s.Save();
}

void DailyChallenge::Leave() { State() = ModeState{}; }

bool DailyChallenge::Active() { return State().active; }

std::string DailyChallenge::SlotFor(std::string_view sceneName) {
  std::string slot;
  AssignSlot(slot, sceneName);
  return slot;
}

void DailyChallenge::AssignSlot(std::string& out, std::string_view sceneName) {
  out.assign(sceneName);
  if (State().active && sceneName.substr(0, 6) != "Level_") out.append(kSlotSuffix);
}

bool DailyChallenge::IsDailySlot(std::string_view slot) {
  return slot.size() >= kSlotSuffix.size() && slot.substr(slot.size() - kSlotSuffix.size()) == kSlotSuffix;
}

void DailyChallenge::BeginRun(bool restored) {
  const CalendarDate day = TodayUtc();
  const std::string today = day.ToString();
  SettingsStore& s = Settings();
  if (restored && s.GetString(kRunDateKey) == today) {
    State().runScored = s.GetInt(kScoredRunKey, 0) == 1 && s.GetString(kAttemptDateKey) == today;
    return;
  }
  // A fresh board: the same for everyone today, whatever --seed said.
  SharedRandom().Seed(SeedFor(day));
  State().runScored = s.GetString(kAttemptDateKey) != today;
  if (State().runScored) s.SetString(kAttemptDateKey, today);
  s.SetString(kRunDateKey, today);
  s.SetInt(kScoredRunKey, State().runScored ? 1 : 0);
  s.SetInt(kRunWordsKey, 0);
  s.SetInt(kRunTilesKey, 0);
  s.Save();
  Log::Info(std::string("[Daily] ") + today +
            (State().runScored ? ": the scored attempt starts" : ": a replay, not scored"));
}

bool DailyChallenge::LastFinishedRunScored() { return State().active && State().lastFinishedScored; }

bool DailyChallenge::RunIsScored() { return State().active && State().runScored; }

void DailyChallenge::NoteWordPlaced() {
  if (State().active) Bump(kRunWordsKey);
}

void DailyChallenge::NoteTileUnlocked() {
  if (State().active) Bump(kRunTilesKey);
}

void DailyChallenge::FinishRun(int score) {
  if (!State().active) return;
  State().lastFinishedScored = State().runScored;
  if (!State().runScored) return;
  State().runScored = false;
  SettingsStore& s = Settings();
  // The day the run was dealt for, even when it ends after midnight.
  const CalendarDate day = RunDay();
  const std::string today = day.ToString();
  const std::string yesterday = CalendarDate::FromDayNumber(day.DayNumber() - 1).ToString();
  const std::string last = s.GetString(kLastScoredDateKey);
  int streak = std::max(0, s.GetInt(kStreakKey, 0));
  if (last == today) {
    // Already counted today (cannot happen through the game; kept safe).
  } else if (last == yesterday) {
    streak = PlusOne(streak);
  } else {
    streak = 1;
  }
  s.SetInt(kStreakKey, streak);
  s.SetInt(kBestStreakKey, std::max(streak, s.GetInt(kBestStreakKey, 0)));
  s.SetInt(kBestKey, std::max(std::max(0, score), s.GetInt(kBestKey, 0)));
  s.SetInt(kLastScoreKey, std::max(0, score));
  s.SetString(kLastScoredDateKey, today);
  s.SetInt(kScoredRunKey, 0);
  s.Save();
}

void DailyChallenge::AbandonRun(bool moved, int score) {
  if (!State().active || !State().runScored) return;
  if (moved) {
    FinishRun(score);
    return;
  }
  State().runScored = false;
  SettingsStore& s = Settings();
  s.SetString(kAttemptDateKey, "");
  s.SetInt(kScoredRunKey, 0);
  s.Save();
}

DailyChallenge::Record DailyChallenge::Today() {
  const CalendarDate day = TodayUtc();
  const SettingsStore& s = Settings();
  Record r;
  r.date = day.ToString();
  r.seed = SeedFor(day);
  r.played = s.GetString(kAttemptDateKey) == r.date;
  const std::string last = s.GetString(kLastScoredDateKey);
  r.scored = last == r.date;
  const std::string yesterday = CalendarDate::FromDayNumber(day.DayNumber() - 1).ToString();
  // A streak whose last day is before yesterday is broken.
  r.streak = (r.scored || last == yesterday) ? std::max(0, s.GetInt(kStreakKey, 0)) : 0;
  r.bestStreak = std::max(0, s.GetInt(kBestStreakKey, 0));
  r.best = std::max(0, s.GetInt(kBestKey, 0));
  r.todayScore = r.scored ? std::max(0, s.GetInt(kLastScoreKey, 0)) : 0;
  return r;
}

int DailyChallenge::RunWords() { return std::max(0, Settings().GetInt(kRunWordsKey, 0)); }
int DailyChallenge::RunTiles() { return std::max(0, Settings().GetInt(kRunTilesKey, 0)); }

std::string DailyChallenge::ResultText(int score) {
  const int words = RunWords(), tiles = RunTiles();
  return "Quillsong daily " + RunDay().ToString() + ": " + std::to_string(score) +
         (score == 1 ? " point, " : " points, ") + std::to_string(words) +
         (words == 1 ? " word, " : " words, ") + std::to_string(tiles) + (tiles == 1 ? " tile" : " tiles");
}

void DailyChallenge::ResetForTests() { State() = ModeState{}; }

}  // namespace qs::game
