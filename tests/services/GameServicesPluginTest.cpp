// Finding and loading the game-services plugin: only a file name inside the
// game's own plugins folder, the interface version checked, and whatever
// operations the library has.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameServicesTestSupport.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Settings.h"
#include "game/services/GameServicesPlugin.h"
#include "game/services/GameServicesPluginLocation.h"

namespace qs::game {
namespace {

using testing::FakeFile;

std::filesystem::path FakePath(const std::string& variant) {
  return std::filesystem::path(QS_FAKE_GAME_SERVICES_DIR) / FakeFile(variant);
}

TEST(GameServicesPluginLoadTest, VersionIsCheckedAndMissingOperationsStayEmpty) {
  struct Case {
    const char* variant;
    bool loaded;
    const char* warningPart;  // a fragment of the one warning, or nullptr for none
  };
  const Case cases[] = {
      {"full", true, nullptr},
      {"version_only", true, nullptr},
      {"future_version", false, "speaks interface version 99; this game speaks version 1. Plugin not used."},
      {"no_version", false, "has no qs_game_services_api_version; not a game-services plugin, not used."},
      {"not_there", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    LogCapture log;
    auto plugin = GameServicesPlugin::Load(FakePath(c.variant));
    EXPECT_EQ(plugin != nullptr, c.loaded);
    size_t warnings = 0;
    for (const LogLine& l : log.Lines()) warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, c.warningPart ? 1u : 0u);
    if (c.warningPart) {
      EXPECT_TRUE(log.AnyContaining(c.warningPart));
    }
  }

  const auto full = GameServicesPlugin::Load(FakePath("full"));
  ASSERT_TRUE(full);
  const GameServicesPlugin::Api& api = full->api();
  EXPECT_TRUE(api.activate && api.instance && api.signInWithStatus && api.manualSignInWithStatus &&
              api.signInCompat && api.showLeaderboard && api.showLeaderboardWithStatus && api.reportScore &&
              api.reportAchievementProgress);
  const auto bare = GameServicesPlugin::Load(FakePath("version_only"));
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->api().activate || bare->api().instance || bare->api().signInWithStatus ||
               bare->api().signInCompat || bare->api().showLeaderboard || bare->api().reportScore);
  const auto compat = GameServicesPlugin::Load(FakePath("compat_only"));
  ASSERT_TRUE(compat);
  EXPECT_TRUE(compat->api().signInCompat);
  EXPECT_FALSE(compat->api().signInWithStatus || compat->api().manualSignInWithStatus ||
               compat->api().showLeaderboardWithStatus);
}

TEST(GameServicesPluginLoadTest, AFolderOrAFileThatIsNoLibraryIsReportedOnce) {
  LogCapture log;
  EXPECT_FALSE(GameServicesPlugin::Load(QS_FAKE_GAME_SERVICES_DIR));
  EXPECT_TRUE(log.AnyContaining("is not a file; no game services."));
  EXPECT_FALSE(GameServicesPlugin::Load(std::filesystem::path(QS_SOURCE_DIR) / "README.md"));
  EXPECT_TRUE(log.AnyContaining("[GameServices] Could not load the plugin: "));
}

TEST(GameServicesPluginLocationTest, OnlyPlainFileNamesInsideThePluginsFolder) {
  struct Case {
    const char* name;
    bool accepted;
  };
  const Case cases[] = {
      {"libquillsong_game_services.so", true},
      {"libbridge-2.0+steam.so", true},
      {"../libfake_full.so", false},
      {"/tmp/libevil.so", false},
      {"sub/libx.so", false},
      {"sub\\libx.so", false},
      {".hidden.so", false},
      {"..", false},
      {"", false},
      {"lib x.so", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    GameServicesPluginLocation location{"/opt/game/plugins", c.name};
    const std::filesystem::path file = location.Resolve();
    if (c.accepted) {
      EXPECT_EQ(file, std::filesystem::path("/opt/game/plugins") / c.name);
      EXPECT_TRUE(log.Lines().empty());
    } else {
      EXPECT_TRUE(file.empty());
      EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("[GameServices] Plugin name '") + c.name +
                                                      "' refused: only a file name inside /opt/game/plugins "
                                                      "may be loaded."));
    }
  }
}

TEST(GameServicesPluginLocationTest, ThePluginsFolderBelongsToTheGame) {
  struct Case {
    const char* exeFolder;
    const char* plugins;
  };
  const Case cases[] = {
      {"/home/ada/quillsong/build/app", "/home/ada/quillsong/build/app/plugins"},
      {"/opt/Quillsong", "/opt/Quillsong/plugins"},
      {"/usr/bin", "/usr/lib/quillsong/plugins"},
      {"/usr/games", "/usr/lib/quillsong/plugins"},
      {"/usr/local/games/", "/usr/local/lib/quillsong/plugins"},
      {"/usr/local/bin/", "/usr/local/lib/quillsong/plugins"},
      {"/home/ada/.local/bin", "/home/ada/.local/lib/quillsong/plugins"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exeFolder);
    EXPECT_EQ(GameServicesPluginLocation::DefaultFolder(c.exeFolder), std::filesystem::path(c.plugins));
  }
}

TEST(GameServicesPluginLocationTest, TheSettingNamesAFileInTheGamesOwnFolder) {
  testing::TempSettings settings;
  const std::filesystem::path exeFolder = DataPaths::ExecutableFolder(nullptr);
  ASSERT_FALSE(exeFolder.empty());
  GameServicesPluginLocation location = GameServicesPluginLocation::FromSettings();
  EXPECT_EQ(location.folder, GameServicesPluginLocation::DefaultFolder(exeFolder));
  EXPECT_EQ(location.folder, exeFolder / "plugins");  // a build folder
  EXPECT_EQ(location.fileName, "libquillsong_game_services.so");

  // Even a settings file written by someone else can only pick among the game's own plugins.
  Settings().SetString("GameServices_Plugin",
                       std::string(QS_FAKE_GAME_SERVICES_DIR) + "/" + FakeFile("full"));
  LogCapture log;
  location = GameServicesPluginLocation::FromSettings();
  EXPECT_EQ(location.folder, exeFolder / "plugins");
  EXPECT_TRUE(location.Resolve().empty());
  EXPECT_TRUE(log.AnyContaining("refused: only a file name inside"));
  GameServicesPlugin::UseLocation(std::nullopt);
  EXPECT_FALSE(GameServicesPlugin::Find());

  Settings().SetString("GameServices_Plugin", "libother_bridge.so");
  EXPECT_EQ(GameServicesPluginLocation::FromSettings().Resolve(),
            exeFolder / "plugins" / "libother_bridge.so");
}

}  // namespace
}  // namespace qs::game
