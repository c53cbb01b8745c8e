// The statistics are kept like the best score: a kill at any moment after
// runs have ended finds them at the next start.
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/app/GameProcess.h"
#include "tests/app/ReliabilityFixture.h"

namespace qs::app::test {
namespace {

using StatisticsSurvival = GameFolder;

int StoredRuns(const fs::path& settings) {
  std::ifstream in(settings);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json* v = j.is_object() && j.contains("values") ? &j["values"] : nullptr;
  if (!v || !v->is_object() || !v->contains("Stats_Runs")) return 0;
  const nlohmann::json& runs = (*v)["Stats_Runs"];
  return runs.is_object() && runs.contains("int") && runs["int"].is_number_integer() ? runs["int"].get<int>()
                                                                                     : 0;
}

TEST_F(StatisticsSurvival, RunsThatEndedOutliveAKill) {
  GameProcess game(
      {"--headless", "--autoplay", "--seed", "5", "--seconds", "86400", "--data-dir", data.string()},
      dir / "autoplay.log");
  const fs::path settings = data / "settings.json";
  const auto start = std::chrono::steady_clock::now();
  while (StoredRuns(settings) < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  game.Signal(SIGKILL);
  EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 128 + SIGKILL);
  const int runs = StoredRuns(settings);
  ASSERT_GE(runs, 3) << game.Log();

  ASSERT_EQ(Play("frames 2\ndump " + DumpPath("after.json") + "\n"), 0);
  const nlohmann::json stats = Dump("after.json")["stats"];
  EXPECT_EQ(stats["runs"], runs);
  EXPECT_GT(stats["words"].get<int>(), 0);
  EXPECT_GT(stats["best"].get<int>(), 0);
}

}  // namespace
}  // namespace qs::app::test
