// A run saved while a full bar waits for its tile keeps the points still on
// their way to the bar (their popups are held by the level-up): after the
// restored tile is tapped they land, on the bar and the score, as the held
// popups would have.
#include "tests/app/ReliabilityFixture.h"

namespace qs::app::test {
namespace {

using HeldPoints = GameFolder;

TEST_F(HeldPoints, PointsHeldByAFullBarLandAfterTheRestoredTile) {
  SaveARun();
  nlohmann::json run = nlohmann::json::parse(Read(SaveFile()));
  run["barFillIndex"] = 10;
  run["barClearPending"] = true;
  run["pendingPoints"] = 3;
  run["currentScore"] = 20;
  Write(SaveFile(), run.dump());
  ASSERT_EQ(Play("wait 2\ndump " + DumpPath("waiting.json") + "\n"), 0);
  const nlohmann::json waiting = Dump("waiting.json");
  ASSERT_TRUE(waiting["activationMode"]) << "the restored full bar asks for its tile";
  EXPECT_EQ(waiting["score"]["current"], 20);
  ASSERT_FALSE(waiting["indicators"].empty());
  const nlohmann::json cell = waiting["indicators"][0];
  const std::string tap = "tap " + std::to_string(int(cell[0])) + "," + std::to_string(int(cell[1]));
  ASSERT_EQ(Play("wait 2\n" + tap + "\nwait 3\ndump " + DumpPath("landed.json") + "\n"), 0);
  const nlohmann::json landed = Dump("landed.json");
  EXPECT_FALSE(landed["activationMode"]);
  EXPECT_EQ(landed["expandedCells"].size(), waiting["expandedCells"].size() + 1) << "the tile was unlocked";
  EXPECT_EQ(landed["score"]["current"], 23);
  EXPECT_EQ(landed["bar"]["fill"], 3);
  EXPECT_FALSE(landed["bar"]["clearPending"]);
}

}  // namespace
}  // namespace qs::app::test
