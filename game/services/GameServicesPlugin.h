#pragma once
// A loaded game-services plugin: the shared library, the interface version it
// answered, and the operations it exports (each may be missing). The game
// binds it by name when the online services first need it; without a plugin
// they degrade to local records (see docs/game-services.md).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/SharedLibrary.h"
#include "game/services/GameServicesPluginApi.h"
#include "game/services/GameServicesPluginLocation.h"
#include "game/services/PluginCallThread.h"

namespace qs::game {

class GameServicesPlugin {
 public:
  // The operations the plugin exports; a missing one is null.
  struct Api {
    QsGameServicesActivateFn activate = nullptr;
    QsGameServicesInstanceFn instance = nullptr;
    QsGameServicesSignInWithStatusFn signInWithStatus = nullptr;
    QsGameServicesManualSignInWithStatusFn manualSignInWithStatus = nullptr;
    QsGameServicesSignInCompatFn signInCompat = nullptr;
    QsGameServicesShowLeaderboardFn showLeaderboard = nullptr;
    QsGameServicesShowLeaderboardWithStatusFn showLeaderboardWithStatus = nullptr;
    QsGameServicesReportScoreFn reportScore = nullptr;
    QsGameServicesReportAchievementProgressFn reportAchievementProgress = nullptr;
  };

  // Loads the library at exactly this path. Null, without a word, when no
  // file is there (the normal desktop case); null with one warning when the
  // file is not a plugin this game can use (unloadable, no version query,
  // another interface version).
  static std::shared_ptr<const GameServicesPlugin> Load(const std::filesystem::path& file);

  // The plugin at the current location (below), loaded on first use. A
  // library stays loaded for the rest of the process; a file that could not
  // be used is not tried (nor reported) again.
  static std::shared_ptr<const GameServicesPlugin> Find();
  // Where Find looks: by default GameServicesPluginLocation::FromSettings()
  // at every lookup; a given location replaces that (tests, platform builds).
  // Changing it also withdraws the plugin from the social interface.
  static void UseLocation(std::optional<GameServicesPluginLocation> location);

  const Api& api() const { return api_; }
  const std::filesystem::path& File() const { return library_->File(); }

  // Runs one call into the plugin on the plugin thread (PluginCallThread)
  // and returns its error text: the text the operation returned (capped),
  // the message of anything it threw (a plugin must not throw, but one that
  // does must not take the game down), or kCallNotMade when the call was
  // abandoned or the plugin is off. The call is kept by value until it
  // returns, so it must own what it passes (copies of ids, not references).
  static constexpr const char* kCallNotMade = "the game-services plugin is not answering";
  template <class Call>
  static std::optional<std::string> Guard(const char* what, Call call) {
    PluginCallThread::Result r = PluginCallThread::Run(what, std::function<const char*()>(std::move(call)));
    if (!r.ran) return std::string(kCallNotMade);
    return r.error;
  }

 private:
  GameServicesPlugin(std::unique_ptr<SharedLibrary> library, const Api& api)
      : library_(std::move(library)), api_(api) {}
  std::unique_ptr<SharedLibrary> library_;
  Api api_;
};

}  // namespace qs::game
