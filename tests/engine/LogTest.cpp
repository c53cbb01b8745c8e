#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace qs;

TEST(Log, CaptureSeesExactLinesWithLevels) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("[Achievements] one");
    Log::Warning("[Leaderboard] two");
    EXPECT_EQ(inner.Lines().size(), 2u);
    EXPECT_TRUE(inner.Contains(LogLevel::Warning, "[Leaderboard] two"));
    EXPECT_FALSE(inner.Contains(LogLevel::Info, "[Leaderboard] two"));
  }
  Log::Error("three");
  EXPECT_EQ(outer.Lines().size(), 3u);
  EXPECT_EQ(outer.Count("three"), 1u);
  EXPECT_TRUE(outer.AnyContaining("Achiev"));
  EXPECT_FALSE(outer.Contains("[Achievements]"));  // exact, not substring
}
