#include "game/services/GameServicesPlugin.h"

#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "game/services/GameServicesSocialPlatform.h"

namespace qs::game {

namespace {

struct Registry {
  std::optional<GameServicesPluginLocation> location;
  // Every file tried so far: its plugin, or null when it could not be used.
  std::map<std::filesystem::path, std::shared_ptr<const GameServicesPlugin>> loaded;
};

Registry& R() {
  static Registry r;
  return r;
}

constexpr const char* kTag = "[GameServices] ";

}  // namespace

std::shared_ptr<const GameServicesPlugin> GameServicesPlugin::Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning(kTag + file.string() + " is not a file; no game services.");
    return nullptr;
  }
  // Loading runs the library's own start-up code, and the version query is
  // its code too: both on the plugin thread, under its time limit. What they
  // produce lives with the job, so a load left behind writes nowhere stale.
  struct Loaded {
    std::unique_ptr<SharedLibrary> library;
    std::string error;
    bool hasVersion = false;
    int version = 0;
  };
  auto loaded = std::make_shared<Loaded>();
  if (!PluginCallThread::RunWork("loading the plugin", [loaded, file] {
        loaded->library = SharedLibrary::Open(file, loaded->error);
        if (!loaded->library) return;
        auto version =
            loaded->library->Function<QsGameServicesApiVersionFn>(QS_GAME_SERVICES_API_VERSION_SYMBOL);
        loaded->hasVersion = version != nullptr;
        if (version) loaded->version = version();
      }))
    return nullptr;
  if (!loaded->library) {
    Log::Warning(kTag + std::string("Could not load the plugin: ") +
                 PluginCallThread::CopyText(loaded->error.c_str()));
    return nullptr;
  }
  if (!loaded->hasVersion) {
    Log::Warning(kTag + file.string() + " has no " + QS_GAME_SERVICES_API_VERSION_SYMBOL +
                 "; not a game-services plugin, not used.");
    return nullptr;
  }
  std::unique_ptr<SharedLibrary> library = std::move(loaded->library);
  const int answered = loaded->version;
  if (answered != QS_GAME_SERVICES_API_VERSION) {
    Log::Warning(kTag + file.string() + " speaks interface version " + std::to_string(answered) +
                 "; this game speaks version " + std::to_string(QS_GAME_SERVICES_API_VERSION) +
                 ". Plugin not used.");
    return nullptr;
  }
  Api api;
  const SharedLibrary& lib = *library;
  api.activate = lib.Function<QsGameServicesActivateFn>(QS_GAME_SERVICES_ACTIVATE_SYMBOL);
  api.instance = lib.Function<QsGameServicesInstanceFn>(QS_GAME_SERVICES_INSTANCE_SYMBOL);
  api.signInWithStatus =
      lib.Function<QsGameServicesSignInWithStatusFn>(QS_GAME_SERVICES_SIGN_IN_WITH_STATUS_SYMBOL);
  api.manualSignInWithStatus = lib.Function<QsGameServicesManualSignInWithStatusFn>(
      QS_GAME_SERVICES_MANUAL_SIGN_IN_WITH_STATUS_SYMBOL);
  api.signInCompat = lib.Function<QsGameServicesSignInCompatFn>(QS_GAME_SERVICES_SIGN_IN_COMPAT_SYMBOL);
  api.showLeaderboard =
      lib.Function<QsGameServicesShowLeaderboardFn>(QS_GAME_SERVICES_SHOW_LEADERBOARD_SYMBOL);
  api.showLeaderboardWithStatus = lib.Function<QsGameServicesShowLeaderboardWithStatusFn>(
      QS_GAME_SERVICES_SHOW_LEADERBOARD_WITH_STATUS_SYMBOL);
  api.reportScore = lib.Function<QsGameServicesReportScoreFn>(QS_GAME_SERVICES_REPORT_SCORE_SYMBOL);
  api.reportAchievementProgress = lib.Function<QsGameServicesReportAchievementProgressFn>(
      QS_GAME_SERVICES_REPORT_ACHIEVEMENT_PROGRESS_SYMBOL);
  Log::Info(kTag + std::string("Plugin ") + file.string() + " loaded.");
  return std::shared_ptr<const GameServicesPlugin>(new GameServicesPlugin(std::move(library), api));
}

std::shared_ptr<const GameServicesPlugin> GameServicesPlugin::Find() {
  Registry& r = R();
  const GameServicesPluginLocation location =
      r.location ? *r.location : GameServicesPluginLocation::FromSettings();
  const std::filesystem::path file = location.Resolve();
  if (file.empty()) return nullptr;
  auto it = r.loaded.find(file);
  if (it != r.loaded.end()) return it->second;
  std::error_code ec;
  // A missing file is looked for again next time: it may be installed while the game runs.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  std::shared_ptr<const GameServicesPlugin> plugin = Load(file);
  r.loaded.emplace(file, plugin);
  return plugin;
}

void GameServicesPlugin::UseLocation(std::optional<GameServicesPluginLocation> location) {
  R().location = std::move(location);
  GameServicesSocialPlatform::Shared()->ClearProvider();
}

}  // namespace qs::game
