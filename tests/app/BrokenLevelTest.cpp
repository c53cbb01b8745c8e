// A level scene that cannot be read sends the level mode back to level 1,
// once, with one warning, and corrects the stored last level, so neither
// the next start nor the next press of Levels lands on the empty scene.
#include "tests/app/ReliabilityFixture.h"

namespace qs::app::test {
namespace {

using BrokenLevel = GameFolder;

TEST_F(BrokenLevel, ACutShortLevelSceneSendsTheLevelModeBackToLevelOne) {
  OwnAssets();
  const std::string whole = Read(fs::path(QS_ASSETS_DIR) / "scenes" / "Level_05.json");
  Asset("scenes/Level_05.json", whole.substr(0, whole.size() / 3));
  Write(data / "settings.json", R"({"values": {"Game_LastPlayedLevel": {"int": 5},
    "Game_HighestLevelUnlocked": {"int": 5}}, "version": 1})");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the start that finds level 5 broken" : "the next start");
    LogCapture log;
    ASSERT_EQ(Play("wait 2\ndump " + DumpPath("after.json") + "\n", {"--scene", "Loader"}), 0);
    const nlohmann::json d = Dump("after.json");
    EXPECT_EQ(d["scene"], "Level_01");
    EXPECT_EQ(d["level"]["current"], 1);
    EXPECT_FALSE(d["grid"].is_null()) << "a board to play";
    size_t warned = 0;
    for (const LogLine& l : log.Lines())
      warned += l.level == LogLevel::Warning &&
                l.text.rfind("[LevelManager] Nie udało się wczytać poziomu 5 (", 0) == 0;
    EXPECT_EQ(warned, start == 0 ? 1u : 0u);
    const nlohmann::json settings = nlohmann::json::parse(Read(data / "settings.json"), nullptr, false);
    EXPECT_EQ(settings["values"]["Game_LastPlayedLevel"]["int"], 1);
    EXPECT_EQ(settings["values"]["Game_HighestLevelUnlocked"]["int"], 5) << "progress is kept";
  }
}

}  // namespace
}  // namespace qs::app::test
