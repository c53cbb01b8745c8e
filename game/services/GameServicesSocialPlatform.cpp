#include "game/services/GameServicesSocialPlatform.h"

#include "engine/core/Log.h"
#include "game/services/GameServicesCallbackQueue.h"
#include "game/services/ServiceText.h"

namespace qs::game {

namespace {
bool IsSuccessStatus(const std::optional<std::string>& status) {
  return status && EqualsIgnoreCase(*status, "Success");
}
}  // namespace

std::shared_ptr<GameServicesSocialPlatform> GameServicesSocialPlatform::Shared() {
  static std::shared_ptr<GameServicesSocialPlatform> shared(new GameServicesSocialPlatform());
  return shared;
}

void GameServicesSocialPlatform::SetProvider(std::shared_ptr<const GameServicesPlugin> plugin,
                                             QsGameServicesPlatform* instance) {
  if (plugin == plugin_ && instance == instance_) return;
  plugin_ = std::move(plugin);
  instance_ = instance;
  localUserAuthenticated_ = false;
  ++providerSerial_;
}

void GameServicesSocialPlatform::ClearProvider() {
  plugin_.reset();
  instance_ = nullptr;
  localUserAuthenticated_ = false;
  ++providerSerial_;
}

bool GameServicesSocialPlatform::IsActive() const {
  return plugin_ != nullptr && PluginCallThread::Available();
}

void GameServicesSocialPlatform::NoteLocalUserSignedIn() {
  if (plugin_) localUserAuthenticated_ = true;
}

void GameServicesSocialPlatform::AuthenticateLocalUser(std::function<void(bool, const std::string&)> onDone) {
  if (!plugin_) {
    if (onDone) onDone(false, kNoProvider);
    return;
  }
  const GameServicesPlugin::Api& api = plugin_->api();
  std::weak_ptr<GameServicesSocialPlatform> self = weak_from_this();
  const std::uint64_t serial = providerSerial_;
  auto finish = [self, serial, onDone](bool ok, const std::string& error) {
    if (auto s = self.lock(); s && s->providerSerial_ == serial) s->localUserAuthenticated_ = ok;
    if (onDone) onDone(ok, error);
  };
  void* context = nullptr;
  std::optional<std::string> refused;
  if (api.signInCompat) {
    context = GameServicesCallbackQueue::Expect([finish](const GameServicesCallbackQueue::Answer& a) {
      finish(a.success, a.success ? "" : "the platform refused the sign-in");
    });
    auto signIn = api.signInCompat;
    refused = GameServicesPlugin::Guard("sign-in", [signIn, instance = instance_, context] {
      return signIn(instance, GameServicesCallbackQueue::BoolCallback(), context);
    });
  } else if (api.signInWithStatus) {
    context = GameServicesCallbackQueue::Expect([finish](const GameServicesCallbackQueue::Answer& a) {
      const bool ok = IsSuccessStatus(a.status);
      finish(ok, ok ? "" : "sign-in status " + a.status.value_or("<null>"));
    });
    auto signIn = api.signInWithStatus;
    refused = GameServicesPlugin::Guard("sign-in", [signIn, instance = instance_, context] {
      return signIn(instance, GameServicesCallbackQueue::StatusCallback(), context);
    });
  } else {
    finish(false, "the game-services plugin has no sign-in");
    return;
  }
  if (refused) {
    GameServicesCallbackQueue::Forget(context);
    finish(false, *refused);
  }
}

void GameServicesSocialPlatform::ReportThroughPlugin(const char* what, std::function<const char*(void*)> call,
                                                     std::function<void(bool)> onDone) {
  void* context = GameServicesCallbackQueue::Expect([onDone](const GameServicesCallbackQueue::Answer& a) {
    if (onDone) onDone(a.success);
  });
  if (std::optional<std::string> refused =
          GameServicesPlugin::Guard(what, [call = std::move(call), context] { return call(context); })) {
    GameServicesCallbackQueue::Forget(context);
    Log::Warning(std::string("[GameServices] ") + what + " refused: " + *refused);
    if (onDone) onDone(false);
  }
}

void GameServicesSocialPlatform::ReportProgress(const std::string& achievementId, double progress,
                                                std::function<void(bool)> onDone) {
  if (!plugin_ || !plugin_->api().reportAchievementProgress) {
    if (onDone) onDone(false);
    return;
  }
  auto fn = plugin_->api().reportAchievementProgress;
  QsGameServicesPlatform* instance = instance_;
  ReportThroughPlugin(
      "ReportProgress",
      [fn, instance, achievementId, progress](void* context) {
        return fn(instance, achievementId.c_str(), progress, GameServicesCallbackQueue::BoolCallback(),
                  context);
      },
      std::move(onDone));
}

void GameServicesSocialPlatform::ReportScore(const std::string& leaderboardId, std::int64_t score,
                                             std::function<void(bool)> onDone) {
  if (!plugin_ || !plugin_->api().reportScore) {
    if (onDone) onDone(false);
    return;
  }
  auto fn = plugin_->api().reportScore;
  QsGameServicesPlatform* instance = instance_;
  ReportThroughPlugin(
      "ReportScore",
      [fn, instance, leaderboardId, score](void* context) {
        return fn(instance, leaderboardId.c_str(), score, GameServicesCallbackQueue::BoolCallback(), context);
      },
      std::move(onDone));
}

}  // namespace qs::game
