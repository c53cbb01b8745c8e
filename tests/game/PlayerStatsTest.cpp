// The statistics card's figures: counted from what happened, kept in the
// settings across starts, never negative or wrapped round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/DataPaths.h"
#include "engine/core/Settings.h"
#include "game/daily/CalendarDate.h"
#include "game/daily/DailyChallenge.h"
#include "game/stats/PlayerStats.h"

namespace qs::game {
namespace {

namespace fs = std::filesystem;

class PlayerStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qs-stats-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    SetCurrentDataPaths({dir, QS_ASSETS_DIR});
    ReloadSettings();
  }
  void TearDown() override {
    FlushSettings();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(PlayerStatsTest, CountsRunsWordsAndTilesAndKeepsThemAcrossStarts) {
  PlayerStats::NoteWordPlaced("STAR");
  PlayerStats::NoteWordPlaced("RATES");
  PlayerStats::NoteWordPlaced("TEARS");  // as long as the longest: the first stays
  PlayerStats::NoteWordPlaced("EEL");
  PlayerStats::NoteTileUnlocked();
  for (int score : {10, 21, 0}) PlayerStats::NoteRunOver(score);
  PlayerStats::NoteLevelWon();
  ASSERT_TRUE(FlushSettings());
  ReloadSettings();  // the next start reads them back from the file
  const PlayerStats::View v = PlayerStats::Read();
  EXPECT_EQ(v.words, 4);
  EXPECT_EQ(v.longestWord, "RATES");
  EXPECT_EQ(v.tiles, 1);
  EXPECT_EQ(v.runs, 3);
  EXPECT_EQ(v.average, 10) << "31 / 3, rounded";
  EXPECT_EQ(v.levelsWon, 1);
}

TEST_F(PlayerStatsTest, DamagedOrHugeCountersNeitherGoNegativeNorWrap) {
  Settings().SetInt(PlayerStats::kScoreTotalKey, INT32_MAX - 5);
  Settings().SetInt(PlayerStats::kRunsKey, -40);
  Settings().SetInt(PlayerStats::kWordsKey, -3);
  PlayerStats::NoteRunOver(100);
  PlayerStats::NoteWordPlaced("AT");
  const PlayerStats::View v = PlayerStats::Read();
  EXPECT_EQ(Settings().GetInt(PlayerStats::kScoreTotalKey), INT32_MAX);
  EXPECT_EQ(v.runs, 1);
  EXPECT_EQ(v.words, 1);
  EXPECT_GE(v.average, 0);
}

// The daily record counts on from what the file holds, at the top of the
// type too: a streak or a count at its largest stays there.
TEST_F(PlayerStatsTest, TheDailyRecordNeverCountsPastTheTop) {
  SetTodayForRun(CalendarDate::Parse("2027-01-05"));
  DailyChallenge::Enter();
  DailyChallenge::BeginRun(false);
  SettingsStore& s = Settings();
  s.SetString(DailyChallenge::kLastScoredDateKey, "2027-01-04");
  s.SetInt(DailyChallenge::kStreakKey, INT32_MAX);
  s.SetInt(DailyChallenge::kRunWordsKey, INT32_MAX);
  DailyChallenge::NoteWordPlaced();
  DailyChallenge::FinishRun(10);
  EXPECT_EQ(s.GetInt(DailyChallenge::kStreakKey), INT32_MAX);
  EXPECT_EQ(s.GetInt(DailyChallenge::kBestStreakKey), INT32_MAX);
  EXPECT_EQ(DailyChallenge::RunWords(), INT32_MAX);
  DailyChallenge::ResetForTests();
  SetTodayForRun(std::nullopt);
}

}  // namespace
}  // namespace qs::game
