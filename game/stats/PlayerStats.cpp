#include "game/stats/PlayerStats.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Settings.h"
#include "game/daily/DailyChallenge.h"
#include "game/stats/RecordsSave.h"

namespace qs::game {

namespace {

// Counters never go below 0 and stop at the top of their type instead of
// wrapping round to a negative figure.
void Add(const char* key, std::int32_t amount) {
  SettingsStore& s = Settings();
  const std::int64_t v = std::int64_t(std::max(0, s.GetInt(key, 0))) + std::max(0, amount);
  s.SetInt(key, std::int32_t(std::min<std::int64_t>(v, INT32_MAX)));
}

std::size_t Letters(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void PlayerStats::NoteWordPlaced(const std::string& word) {
  Add(kWordsKey, 1);
  SettingsStore& s = Settings();
  if (Letters(word) > Letters(s.GetString(kLongestWordKey))) s.SetString(kLongestWordKey, word);
  NoteRecordsChanged();
}

void PlayerStats::NoteTileUnlocked() {
  Add(kTilesKey, 1);
  NoteRecordsChanged();
}

void PlayerStats::NoteRunOver(int score) {
  Add(kRunsKey, 1);
  Add(kScoreTotalKey, score);
  NoteRecordsChanged();
  SaveRecordsIfChanged();
}

void PlayerStats::NoteLevelWon() {
  Add(kLevelsWonKey, 1);
  NoteRecordsChanged();
  SaveRecordsIfChanged();
}

PlayerStats::View PlayerStats::Read() {
  const SettingsStore& s = Settings();
  View v;
  v.runs = std::max(0, s.GetInt(kRunsKey, 0));
  v.best = std::max(0, s.GetInt(kBestKey, 0));
  const int total = std::max(0, s.GetInt(kScoreTotalKey, 0));
  v.average = v.runs > 0 ? int((std::int64_t(total) + v.runs / 2) / v.runs) : 0;
  v.words = std::max(0, s.GetInt(kWordsKey, 0));
  v.longestWord = s.GetString(kLongestWordKey);
  v.tiles = std::max(0, s.GetInt(kTilesKey, 0));
  v.levelsWon = std::max(0, s.GetInt(kLevelsWonKey, 0));
  const DailyChallenge::Record daily = DailyChallenge::Today();
  v.streak = daily.streak;
  v.bestStreak = daily.bestStreak;
  return v;
}

}  // namespace qs::game
