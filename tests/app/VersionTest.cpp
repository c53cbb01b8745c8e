// The build's version reaches a player and a bug report the same way
// everywhere: --version, the first line of the log, the menu's corner.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "app/GameProcess.h"
#include "app/HeadlessGame.h"
#include "engine/render/TextLabel.h"
#include "game/components/VersionLabel.h"
#include "game/startup/BuildVersion.h"

namespace qs::app {
namespace {

std::string Version() { return std::string(game::BuildVersion()); }

TEST(Version, IsTheProjectVersionAndTheCommitItWasBuiltFrom) {
  // "0.1.0", or "0.1.0 (commit 1a2b3c4d5e6f)" with "+" for uncommitted changes.
  EXPECT_TRUE(std::regex_match(Version(), std::regex(R"(\d+\.\d+\.\d+( \(commit [0-9a-f]{12}\+?\))?)")))
      << Version();
  if (std::filesystem::exists(std::filesystem::path(QS_SOURCE_DIR) / ".git") &&
      std::system("git --version >/dev/null 2>&1") == 0) {
    EXPECT_NE(Version().find("(commit "), std::string::npos) << "built from a checkout, yet no commit";
  }
}

TEST(Version, TheFlagPrintsItAndExitsAtOnce) {
  FILE* out = ::popen((std::string(QS_GAME_EXE) + " --version 2>&1").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buf[256];
  while (std::fgets(buf, sizeof buf, out)) text += buf;
  const int status = ::pclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(text, "quillsong " + Version() + "\n");
}

TEST(Version, IsTheLogsFirstLine) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("quillsong-version-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  test::GameProcess game({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()},
                         dir / "log.txt");
  EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0);
  const std::string log = game.Log();
  EXPECT_EQ(log.substr(0, log.find('\n')), "info: Quillsong " + Version()) << log;
  std::filesystem::remove_all(dir);
}

TEST(Version, TheEndlessMenuShowsItInItsCorner) {
  HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 3, "quillsong-version-menu-" + std::to_string(::getpid()));
  ASSERT_TRUE(game.Loaded());
  game.Step();
  auto labels = game.world.ComponentsOfType<game::VersionLabel>();
  ASSERT_EQ(labels.size(), 1u);
  auto* text = labels.front()->gameObject().GetComponent<TextLabel>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Quillsong " + Version());
}

}  // namespace
}  // namespace qs::app
