// The script commands of the endless interface (menu, press-object) and the
// dump's "ui" object, on the shipped scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "game/progress/BestRuns.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/ui/HighScoresPanel.h"
#include "game/ui/EndlessWorldUiController.h"

namespace qs::app {
namespace {

TEST(UiScript, MenuAndPressObjectParse) {
  std::string error;
  auto s = ParseScript("menu\npress-object Main Camera\nkey AC Back\n", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 3u);
  EXPECT_EQ(s->commands[0].kind, ScriptCommand::Kind::Menu);
  EXPECT_EQ(s->commands[1].kind, ScriptCommand::Kind::PressObject);
  EXPECT_EQ(s->commands[1].file, "Main Camera") << "names may hold spaces";
  EXPECT_EQ(s->commands[2].kind, ScriptCommand::Kind::Key);
  EXPECT_EQ(s->commands[2].file, "AC Back");

  const std::pair<const char*, const char*> bad[] = {
      {"menu now\n", "line 1: menu takes no arguments"},
      {"wait 1\npress-object\n", "line 2: press-object needs an object name"},
      {"key\n", "line 1: key needs a key name"},
  };
  for (auto& [text, message] : bad) {
    EXPECT_FALSE(ParseScript(text, error));
    EXPECT_EQ(error, message);
  }
}

class UiScriptRun : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  // Runs the script to its end (or its error); returns the error, empty when none.
  std::string Play(const std::string& text) {
    std::string error;
    auto script = ParseScript(text, error);
    if (!script) return error;
    ScriptRunner runner(std::move(*script), MakeScriptHooks(&game.platform));
    for (int i = 0; i < 2000 && runner.BeforeFrame(game.world); ++i) game.Step();
    return runner.Error().value_or("");
  }
  HeadlessGame game{QS_ASSETS_DIR, "Endless_new", 5, "quillsong-uiscript-" + std::to_string(::getpid())};
};

TEST_F(UiScriptRun, PressObjectNamesTheLineOfAnObjectItCannotPress) {
  EXPECT_EQ(Play("frames 2\npress-object NoSuchThing\n"), "line 2: no object named \"NoSuchThing\"");
  EXPECT_EQ(Play("press-object HiderNightMode\n"), "line 1: \"HiderNightMode\" is not active");
  EXPECT_EQ(Play("press-object Title\n"), "line 1: \"Title\" is not active") << "the closed menu is off";
  EXPECT_EQ(Play("press-object Score\n"), "line 1: \"Score\" has no collider or screen button to press");
}

TEST_F(UiScriptRun, TheEscapeKeyOpensAndClosesTheMenu) {
  ASSERT_EQ(Play("frames 3\nkey Escape\nwait 0.5\n"), "");
  EXPECT_TRUE(BuildStateDump(game.world)["ui"]["menuOpen"]);
  ASSERT_EQ(Play("key Escape\nwait 0.5\n"), "");
  EXPECT_FALSE(BuildStateDump(game.world)["ui"]["menuOpen"]);
}

TEST_F(UiScriptRun, TheMenuCommandAndTheUiDump) {
  ASSERT_EQ(Play("frames 3\nmenu\nwait 0.5\npress-object ThemePlum\nframes 2\n"), "");
  nlohmann::json ui = BuildStateDump(game.world)["ui"];
  std::vector<std::string> keys;
  for (auto it = ui.begin(); it != ui.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"cameraY", "gameOverVisible", "highScores", "highScoresVisible",
                                            "menuOpen", "musicOn", "nightMode", "options", "soundOn", "theme",
                                            "themeButtons", "tutorialVisible"}));
  EXPECT_TRUE(ui["menuOpen"]);
  EXPECT_FLOAT_EQ(ui["cameraY"].get<float>(), 15);
  EXPECT_EQ(ui["theme"], 3);
  ASSERT_EQ(ui["themeButtons"].size(), 6u);
  EXPECT_EQ(ui["themeButtons"][3]["name"], "ThemePlum");
  EXPECT_EQ(ui["themeButtons"][5]["night"], true) << "one night theme, last in the row";

  ASSERT_EQ(Play("menu\nwait 0.5\n"), "");
  ui = BuildStateDump(game.world)["ui"];
  EXPECT_FALSE(ui["menuOpen"]);
  // Back where the window's layout put the camera over the board.
  EXPECT_FLOAT_EQ(ui["cameraY"].get<float>(),
                  game::EndlessWorldUiController::Instance()->CameraGamePosition().y);
}

// Without a game-services board, "High scores" shows the device's own best
// runs over the menu; a tap on the panel closes it and reaches no button
// under it. The scene names no real web page, so its link is not offered.
TEST_F(UiScriptRun, HighScoresShowTheDevicesBestRunsWhenNoBoardIsThere) {
  game::BestRuns::SetDateSource([] { return std::string("2027-01-02"); });
  game::BestRuns::Record(31, 9);
  game::BestRuns::Record(57, 14);
  game::BestRuns::SetDateSource(nullptr);
  ASSERT_EQ(Play("frames 3\nmenu\nwait 0.5\npress-object LeaderboardButton\nwait 0.5\n"), "");
  nlohmann::json ui = BuildStateDump(game.world)["ui"];
  EXPECT_TRUE(ui["highScoresVisible"]);
  EXPECT_EQ(ui["highScores"], nlohmann::json::parse(R"([{"score":57,"words":14,"date":"2027-01-02"},)"
                                                    R"({"score":31,"words":9,"date":"2027-01-02"}])"));
  const game::HighScoresPanel* panel = game::HighScoresPanel::Instance();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->RowTexts(), (std::vector<std::string>{"1.   57 points   14 words   2027-01-02",
                                                         "2.   31 points   9 words   2027-01-02"}));
  EXPECT_EQ(Play("press-object WebButton\n"), "line 1: \"WebButton\" is not active");

  // The panel lies over "New run": the closing tap must not start one.
  ASSERT_EQ(Play("press-object RestartButton\nwait 0.5\n"), "");
  ui = BuildStateDump(game.world)["ui"];
  EXPECT_FALSE(ui["highScoresVisible"]);
  EXPECT_TRUE(ui["menuOpen"]) << "the tap went through the panel";

  // Open again, then close the menu: the panel goes with it.
  ASSERT_EQ(Play("press-object LeaderboardButton\nwait 0.5\nmenu\nwait 0.5\n"), "");
  ui = BuildStateDump(game.world)["ui"];
  EXPECT_FALSE(ui["menuOpen"]);
  EXPECT_FALSE(ui["highScoresVisible"]);
}

// A run given up for a new one from the menu stays among the best runs: its
// points already counted for the best score.
TEST_F(UiScriptRun, ARunGivenUpFromTheMenuIsAmongTheBestRuns) {
  ASSERT_EQ(Play("frames 3\n"), "");
  game::EndlessScoreManager* score = game::EndlessScoreManager::Instance();
  ASSERT_TRUE(score);
  score->AddScore(12);
  ASSERT_EQ(Play("menu\nwait 0.8\npress-object RestartButton\nwait 2\n"), "");
  const std::vector<game::BestRun> runs = game::BestRuns::Load();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].score, 12);
}

}  // namespace
}  // namespace qs::app
