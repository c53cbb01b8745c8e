// The statistics card's figures: counted from what happened, kept in the
// settings across starts, never negative or wrapped round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/DataPaths.h"
#include "engine/core/Settings.h"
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

}  // namespace
}  // namespace qs::game
