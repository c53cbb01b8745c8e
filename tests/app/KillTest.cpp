// The game killed (SIGKILL: nothing of ours runs) at random moments while it
// plays, pauses, writes and restores. After every kill the save file is the
// older run or a newer one, whole, and the next start brings it back; it is
// gone only when the run itself ended, which the log says.
#include <signal.h>

#include <cstdlib>
#include <random>

#include "tests/app/GameProcess.h"
#include "tests/app/ReliabilityFixture.h"

namespace qs::app::test {
namespace {

using KillTest = GameFolder;

TEST_F(KillTest, AfterAKillAtAnyMomentTheNextStartHasTheNewerOrTheOlderRun) {
  const char* seedText = std::getenv("QS_KILL_SEED");
  const uint32_t seed = seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 20261230u;
  const char* roundsText = std::getenv("QS_KILL_ROUNDS");
  const int rounds = roundsText ? std::atoi(roundsText) : 50;
  SCOPED_TRACE("QS_KILL_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);

  // Autoplay makes moves (and restarts lost runs); the script sends the app
  // to the background and back every fifth of a second, each time a write.
  std::string script;
  for (int i = 0; i < 3000; ++i) script += "wait 0.2\npause\nresume\n";
  const fs::path scriptFile = dir / "pauses.txt";
  Write(scriptFile, script);

  // How long this build takes to reach its first write, so the kills fall
  // before and after writes in a fast build and a sanitizer build alike.
  int firstWriteMs = 0;
  {
    GameProcess game({"--headless", "--autoplay", "--seed", "1", "--data-dir", data.string(), "--script",
                      scriptFile.string()},
                     dir / "calibrate.log");
    const auto start = std::chrono::steady_clock::now();
    while (!fs::exists(SaveFile()) && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    firstWriteMs =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    ASSERT_TRUE(fs::exists(SaveFile())) << "no write within a minute";
  }
  fs::remove_all(data);
  std::uniform_int_distribution<int> delayMs(std::max(1, firstWriteMs / 4),
                                             std::max(10, firstWriteMs * 3 / 2));

  std::string older;  // the file before this start, "" for none
  int newer = 0, kept = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path log = dir / ("round" + std::to_string(round) + ".log");
    {
      GameProcess game({"--headless", "--autoplay", "--seed", std::to_string(round + 1), "--data-dir",
                        data.string(), "--script", scriptFile.string()},
                       log);
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
      game.Signal(SIGKILL);
      ASSERT_NE(game.Wait(std::chrono::seconds(20)), -1);
    }
    if (!fs::exists(SaveFile())) {
      const std::string text = Read(log);
      ASSERT_TRUE(older.empty() || text.find("[Save] The run is over; deleting ") != std::string::npos)
          << "the run was lost by the kill";
      older.clear();
      continue;
    }
    const std::string now = Read(SaveFile());
    const auto parsed = game::SaveData::FromJsonText(now);
    ASSERT_TRUE(parsed && parsed->appVersion == std::string(game::SaveManager::APP_VERSION))
        << "a broken file: " << now.substr(0, 200);
    (now == older ? kept : newer)++;

    // The next start restores exactly that run.
    ASSERT_EQ(Play("frames 1\ndump " + DumpPath("next.json") + "\n"), 0);
    const nlohmann::json next = Dump("next.json");
    // Restored, or restored and lost at once: a run caught with no card left
    // to play is judged at its first check, as it would have been live.
    EXPECT_TRUE(next["savePending"] || next["finished"]);
    EXPECT_EQ(next["grid"].size(), parsed->gridCells.size());
    EXPECT_EQ(next["score"]["current"], parsed->currentScore);
    older = Read(SaveFile());
  }
  // The kills fell both before and after writes.
  EXPECT_GT(newer, 0);
  RecordProperty("newer", newer);
  RecordProperty("kept", kept);
}

}  // namespace
}  // namespace qs::app::test
