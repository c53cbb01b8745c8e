// Plays a short endless run through the executable's own entry point: a
// script taps a card and drags its word across the board, and the state dump
// shows the move's effects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "engine/core/Log.h"

namespace qs::app {
namespace {

namespace fs = std::filesystem;

class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quillsong-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    fs::remove_all(dir);
  }
  // Runs the game headless with a script; returns the exit status.
  int RunScript(const std::string& script, uint32_t seed = 7, const std::string& data = "data") {
    const fs::path file = dir / "play.txt";
    std::ofstream(file) << script;
    Options o;
    o.headless = true;
    o.seed = seed;
    o.scene = "Endless_new";
    o.assetsDir = QS_ASSETS_DIR;
    o.dataDir = (dir / data).string();
    o.script = file.string();
    return qs::app::Run(o, "quillsong");
  }
  nlohmann::json Dump(const std::string& name) {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in, nullptr, false);
  }
  fs::path dir;
};

TEST_F(ScriptedRun, ATappedCardDraggedAcrossTheBoardIsPlacedAndScores) {
  ASSERT_EQ(RunScript("wait 2\ndump " + (dir / "before.json").string() + "\n", 7, "peek"), 0);
  nlohmann::json before = Dump("before.json");
  ASSERT_TRUE(before.contains("cards"));
  ASSERT_FALSE(before["cards"].empty());
  const std::string word = before["cards"][0]["word"];
  ASSERT_LE(word.size(), 4u) << "the start wave deals short words";
  const size_t cardsBefore = before["cards"].size();

  // Along the bottom row of the starting board: cells (1, 1), (2, 1), ...
  std::string drag = "drag";
  for (size_t i = 0; i < word.size(); ++i) drag += " " + std::to_string(1 + i) + ",1";
  ASSERT_EQ(RunScript("wait 2\ntap-card 0\nframes 2\n" + drag + "\nwait 1.5\ndump " +
                      (dir / "after.json").string() + "\n"),
            0);
  nlohmann::json after = Dump("after.json");
  EXPECT_TRUE(after["currentWord"].is_null());
  ASSERT_EQ(after["grid"].size(), word.size());
  for (size_t i = 0; i < word.size(); ++i) {
    const auto& g = after["grid"][i];
    EXPECT_EQ(g["x"], int(1 + i));
    EXPECT_EQ(g["y"], 1);
    EXPECT_EQ(g["letter"], std::string(1, word[i]));
    EXPECT_EQ(g["overlap"], 1);
  }
  EXPECT_EQ(after["bar"]["fill"], int(word.size())) << "one point per letter";
  EXPECT_EQ(after["cards"].size(), cardsBefore - 1) << "the used card is gone and none is dealt";
}

TEST_F(ScriptedRun, AScriptErrorExitsWithTwo) {
  EXPECT_EQ(RunScript("wait 1\nfly away\n"), 2);
  EXPECT_EQ(RunScript("tap-card 9\n"), 2) << "no such card";
}

}  // namespace
}  // namespace qs::app

namespace qs::app {
namespace {

TEST_F(ScriptedRun, APausedRunComesBackInTheNextStartExactly) {
  const std::string before = (dir / "paused.json").string(), after = (dir / "resumed.json").string();
  // Two moves, then the app goes to the background.
  ASSERT_EQ(RunScript("wait 2\ndump " + before + "\n", 7, "peek"), 0);
  nlohmann::json start = Dump("paused.json");
  const std::string w0 = start["cards"][0]["word"];
  std::string drag = "drag";
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // a literal joined to a temporary string in this loop.
  for (size_t i = 0; i < w0.size(); ++i) {
    drag += ' ';
    drag += std::to_string(1 + i);
    drag += ",1";
  }
  ASSERT_EQ(RunScript("wait 2\ntap-card 0\nframes 2\n" + drag + "\nwait 2\npause\ndump " + before + "\n"), 0);
  nlohmann::json paused = Dump("paused.json");
  ASSERT_TRUE(paused["saveFileExists"]);
  // A fresh start on the same data folder, with another seed: the run is the saved one.
  ASSERT_EQ(RunScript("wait 1.5\ndump " + after + "\n", 99), 0);
  nlohmann::json resumed = Dump("resumed.json");
  for (const char* key : {"grid", "boardCells", "expandedCells", "cards", "bar", "score", "letters"})
    EXPECT_EQ(paused[key], resumed[key]) << key;
  EXPECT_TRUE(resumed["savePending"]) << "the restored run stays safe until the board settles again";
}

TEST_F(ScriptedRun, ABrokenSaveFileIsSetAsideAndAFreshRunStarts) {
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "save.json") << "{\"appVersion\": 3";
  ASSERT_EQ(RunScript("wait 1\ndump " + (dir / "fresh.json").string() + "\n"), 0);
  nlohmann::json fresh = Dump("fresh.json");
  EXPECT_TRUE(fresh["grid"].empty());
  EXPECT_FALSE(fresh["saveFileExists"]);
  EXPECT_TRUE(fs::exists(dir / "data" / "save.json.bad"));
}

TEST_F(ScriptedRun, TheFirstLineRunsOnTheStartedScene) {
  ASSERT_EQ(RunScript("menu\nwait 0.5\ndump " + (dir / "menu.json").string() + "\n"), 0);
  EXPECT_EQ(Dump("menu.json")["ui"]["menuOpen"], true);
}

}  // namespace
}  // namespace qs::app
