// The device's best-runs list: what is kept, in which order, and that it is
// on disk the moment a run is added.
#include <gtest/gtest.h>

#include "AchievementTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/progress/BestRuns.h"

namespace qs::game {
namespace {

class BestRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BestRuns::SetDateSource([this] { return today; });
  }
  void TearDown() override { BestRuns::SetDateSource(nullptr); }
  std::vector<int> Scores() {
    std::vector<int> out;
    for (const BestRun& r : BestRuns::Load()) out.push_back(r.score);
    return out;
  }
  testing::TempSettings settings;
  std::string today = "2027-01-03";
};

TEST_F(BestRunsTest, KeepsTheTenBestBestFirstAndATieGoesToTheOlderRun) {
  struct Case {
    std::vector<int> recorded;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {{}, {}},
      {{0, -3}, {}},  // runs of no points are not kept
      {{5, 9, 7}, {9, 7, 5}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
      {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},  // a late tie does not push in
  };
  for (const Case& c : cases) {
    Settings().DeleteKey(BestRuns::PrefsKey);
    for (int s : c.recorded) BestRuns::Record(s, 1);
    EXPECT_EQ(Scores(), c.kept) << "after " << ::testing::PrintToString(c.recorded);
  }
  Settings().DeleteKey(BestRuns::PrefsKey);
  BestRuns::Record(20, 4);
  today = "2027-01-04";
  BestRuns::Record(20, 6);
  const std::vector<BestRun> runs = BestRuns::Load();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (BestRun{20, 4, "2027-01-03"})) << "the older of two equal runs stays first";
  EXPECT_EQ(runs[1], (BestRun{20, 6, "2027-01-04"}));
}

// Saved with the run, like the best score: a crash right after loses nothing.
TEST_F(BestRunsTest, IsOnDiskTheMomentARunIsAdded) {
  BestRuns::Record(42, 11);
  ReloadSettings();  // what a fresh start reads from the file
  EXPECT_EQ(BestRuns::Load(), (std::vector<BestRun>{{42, 11, "2027-01-03"}}));
}

// A hand-edited or damaged entry costs only itself, with one warning.
TEST_F(BestRunsTest, DropsEntriesThatAreNotRunsAndKeepsTheRest) {
  Settings().SetString(
      BestRuns::PrefsKey,
      R"([{"score":30,"words":8,"date":"2027-01-02"},{"score":"x","words":1,"date":"2027-01-02"},)"
      R"({"score":50,"words":9,"date":"yesterday"},{"score":12,"words":-1,"date":"2027-01-02"},)"
      R"(7,{"score":40,"words":10,"date":"2027-01-01"}])");
  LogCapture log;
  EXPECT_EQ(Scores(), (std::vector<int>{40, 30}));
  std::size_t warnings = 0;
  for (const auto& l : log.Lines()) warnings += l.text.find("[BestRuns]") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1u);
  Settings().SetString(BestRuns::PrefsKey, "not json");
  EXPECT_TRUE(BestRuns::Load().empty());
  BestRuns::Record(3, 1);
  EXPECT_EQ(Scores(), (std::vector<int>{3})) << "a damaged list is replaced by a good one";
}

}  // namespace
}  // namespace qs::game
