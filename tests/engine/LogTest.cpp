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

// A line carrying a file's or a plugin's text is cut, and says how much went.
TEST(Log, ALineLongerThanTheCapIsCutAndSaysSo) {
  Log::SetConsoleEnabled(false);
  LogCapture c;
  Log::Warning(std::string(Log::kMaxLineBytes, 'a'));
  Log::Warning(std::string(Log::kMaxLineBytes + 1000, 'b'));
  Log::SetConsoleEnabled(true);
  ASSERT_EQ(c.Lines().size(), 2u);
  EXPECT_EQ(c.Lines()[0].text.size(), Log::kMaxLineBytes) << "at the cap: whole";
  EXPECT_EQ(c.Lines()[1].text, std::string(Log::kMaxLineBytes, 'b') + "... (1000 more bytes cut)");
}
