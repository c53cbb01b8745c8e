// A save file naming unlocked cells far apart, or far outside the board
// limit, loaded by the game itself under an address-space limit: the board
// within the limit is restored at the cost of its cells, not of the distance
// between them, and a cell outside it is refused like any malformed file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "EndlessPlay.h"

namespace qs::app::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

class FarCellSave : public EndlessPlay {
 protected:
  void SetUp() override {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves more address space than any limit allows";
    if (std::system("command -v prlimit >/dev/null 2>&1") != 0) GTEST_SKIP() << "prlimit is not installed";
    dir = fs::temp_directory_path() / ("quillsong-farcell-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    EndlessPlay::TearDown();
    fs::remove_all(dir);
  }
  // Runs the game headless for two seconds under a 2 GB address-space limit;
  // returns its exit status and keeps what it logged.
  int RunGame() {
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy prlimit --as=2000000000 '" +
                            std::string(QS_GAME_EXE) + "' --headless --seed 7 --seconds 2 --assets '" +
                            std::string(QS_ASSETS_DIR) + "' --data-dir '" + (dir / "data").string() +
                            "' --dump '" + (dir / "dump.json").string() + "' >'" +
                            (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "log.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    log = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json Dump() {
    std::ifstream in(dir / "dump.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  void StoreRunWithUnlockedCells(const std::vector<game::SaveData::Vec2>& cells) {
    game::SaveData d = SettledRun();
    d.expandedCells = cells;
    std::ofstream(dir / "data" / "save.json") << d.ToJsonText();
  }
  fs::path dir;
  std::string log;
};

TEST_F(FarCellSave, CellsAtOppositeCornersOfTheBoardLimitAreRestoredInLittleMemory) {
  const int m = game::SaveData::MAX_CELL_COORDINATE;
  StoreRunWithUnlockedCells({{-m, -m}, {m, m}});
  ASSERT_EQ(RunGame(), 0) << log;
  EXPECT_EQ(log.find("exception"), std::string::npos) << log;
  const nlohmann::json dump = Dump();
  ASSERT_TRUE(dump.is_object()) << log;
  EXPECT_EQ(dump["expandedCells"].size(), 2u) << "the stored run was restored";
  EXPECT_FALSE(dump["cards"].empty()) << "and is played on";
}

TEST_F(FarCellSave, ACellOutsideTheBoardLimitRejectsTheFileAndAFreshRunStarts) {
  StoreRunWithUnlockedCells({{2000000000, -2000000000}});
  ASSERT_EQ(RunGame(), 0) << log;
  EXPECT_EQ(log.find("exception"), std::string::npos) << log;
  const nlohmann::json dump = Dump();
  ASSERT_TRUE(dump.is_object()) << log;
  EXPECT_TRUE(dump["expandedCells"].empty());
  EXPECT_EQ(dump["boardCells"].size(), 16u);
  EXPECT_FALSE(dump["cards"].empty());
}

}  // namespace
}  // namespace qs::app::test
