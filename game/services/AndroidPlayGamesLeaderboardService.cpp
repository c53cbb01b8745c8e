#include "game/services/AndroidPlayGamesLeaderboardService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/services/ServiceText.h"

namespace qs::game {

namespace {
const std::string kTag = "[Leaderboard][Android] ";

const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

AndroidPlayGamesLeaderboardService::AndroidPlayGamesLeaderboardService()
    : social_(GameServicesSocialPlatform::Shared()) {}

AndroidPlayGamesLeaderboardService::~AndroidPlayGamesLeaderboardService() {
  alive_.reset();
  std::vector<Completion> callbacks;
  callbacks.swap(pendingAuthenticationCallbacks_);
  for (Completion& cb : callbacks)
    if (cb) cb(false);
}

void* AndroidPlayGamesLeaderboardService::ExpectAnswer(void (*handler)(AndroidPlayGamesLeaderboardService&,
                                                                       const Answer&)) {
  std::weak_ptr<bool> alive = alive_;
  return GameServicesCallbackQueue::Expect([this, alive, handler](const Answer& answer) {
    if (!alive.expired()) handler(*this, answer);
  });
}

void AndroidPlayGamesLeaderboardService::EnsurePluginApiLoaded() {
  pluginLookupCompleted_ = true;
  plugin_ = GameServicesPlugin::Find();
  if (!plugin_) {
    pluginAvailable_ = false;
    return;
  }
  api_ = plugin_->api();
  pluginAvailable_ = api_.activate != nullptr && api_.instance != nullptr &&
                     (api_.signInWithStatus != nullptr || api_.signInCompat != nullptr) &&
                     api_.showLeaderboard != nullptr;
}

bool AndroidPlayGamesLeaderboardService::EnsurePlatformActivated() {
  if (!pluginLookupCompleted_) EnsurePluginApiLoaded();
  if (!pluginAvailable_) {
    Log::Warning(kTag + "Brak pluginu Google Play Games. Zainstaluj plugin v2 i skonfiguruj Android Setup.");
    return false;
  }
  if (platformActivated_) return true;
  // The plugin writes the instance into memory the call owns: a call left
  // behind past its time limit must not write into this frame later.
  auto slot = std::make_shared<QsGameServicesPlatform*>(nullptr);
  std::optional<std::string> error;
  if (api_.activate) {
    auto activate = api_.activate;
    error = GameServicesPlugin::Guard("activate", [activate, slot] { return activate(slot.get()); });
  }
  if (!error && *slot == nullptr) error = ReadInstance(slot);
  QsGameServicesPlatform* instance = *slot;
  if (error) {
    Log::Warning(kTag + "Błąd aktywacji Play Games: " + *error);
    platformActivated_ = false;
    return false;
  }
  platformInstance_ = instance;
  platformActivated_ = instance != nullptr;
  if (!platformActivated_) {
    Log::Warning(kTag + "Nie udało się aktywować Play Games platform.");
    return false;
  }
  social_->SetProvider(plugin_, instance);
  return true;
}

std::optional<std::string> AndroidPlayGamesLeaderboardService::ReadInstance(
    const std::shared_ptr<QsGameServicesPlatform*>& slot) {
  if (!api_.instance) return std::nullopt;
  auto read = api_.instance;
  auto error = std::make_shared<std::optional<std::string>>();
  const bool ran = PluginCallThread::RunWork("the instance accessor", [read, slot, error] {
    try {
      *slot = read();
    } catch (const std::exception& e) {
      *error = PluginCallThread::CopyText(e.what());
    } catch (...) {
      *error = std::string("unknown error");
    }
  });
  if (!ran) return std::string(GameServicesPlugin::kCallNotMade);
  return *error;
}

QsGameServicesPlatform* AndroidPlayGamesLeaderboardService::GetPlatformInstance() {
  if (platformInstance_ == nullptr && api_.instance) {
    auto slot = std::make_shared<QsGameServicesPlatform*>(nullptr);
    platformInstance_ = ReadInstance(slot) ? nullptr : *slot;
  }
  return platformInstance_;
}

void AndroidPlayGamesLeaderboardService::Initialize() { EnsurePlatformActivated(); }

void AndroidPlayGamesLeaderboardService::EnsureAuthenticated(Completion callback, bool requestManualAuth) {
  Log::Info(kTag + "EnsureAuthenticated | requestManualAuth=" + BoolText(requestManualAuth) +
            " | isAuthenticated=" + BoolText(isAuthenticated_) +
            " | isAuthenticating=" + BoolText(isAuthenticating_));
  if (!EnsurePlatformActivated()) {
    if (callback) callback(false);
    return;
  }
  if (isAuthenticated_) {
    if (callback) callback(true);
    return;
  }
  if (callback) pendingAuthenticationCallbacks_.push_back(std::move(callback));
  if (isAuthenticating_) return;
  isAuthenticating_ = true;
  const bool started = requestManualAuth ? TryStartManualAuthentication() : TryStartAutomaticAuthentication();
  if (!started) CompleteAuthentication(false);
}

bool AndroidPlayGamesLeaderboardService::TryStartManualAuthentication() {
  Log::Info(kTag + "Starting manual authentication.");
  if (api_.manualSignInWithStatus) return InvokeStatusBasedAuthentication(api_.manualSignInWithStatus);
  return TryStartAutomaticAuthentication();
}

bool AndroidPlayGamesLeaderboardService::TryStartAutomaticAuthentication() {
  Log::Info(kTag + "Starting automatic authentication.");
  if (api_.signInWithStatus) return InvokeStatusBasedAuthentication(api_.signInWithStatus);
  if (api_.signInCompat) {
    void* context = ExpectAnswer([](AndroidPlayGamesLeaderboardService& self, const Answer& a) {
      self.OnCompatAuthenticationResult(a.success);
    });
    QsGameServicesPlatform* instance = GetPlatformInstance();
    auto signIn = api_.signInCompat;
    if (auto error = GameServicesPlugin::Guard("sign-in", [signIn, instance, context] {
          return signIn(instance, GameServicesCallbackQueue::BoolCallback(), context);
        })) {
      GameServicesCallbackQueue::Forget(context);
      Log::Warning(kTag + "Błąd Authenticate (compat): " + *error);
      return false;
    }
    return true;
  }
  Log::Warning(kTag + "Brak kompatybilnych metod Authenticate w pluginie Play Games.");
  return false;
}

bool AndroidPlayGamesLeaderboardService::InvokeStatusBasedAuthentication(SignInWithStatusFn operation) {
  void* context = ExpectAnswer([](AndroidPlayGamesLeaderboardService& self, const Answer& a) {
    self.OnStatusAuthenticationResult(a.status);
  });
  QsGameServicesPlatform* instance = GetPlatformInstance();
  if (auto error = GameServicesPlugin::Guard("sign-in", [operation, instance, context] {
        return operation(instance, GameServicesCallbackQueue::StatusCallback(), context);
      })) {
    GameServicesCallbackQueue::Forget(context);
    Log::Warning(kTag + "Błąd Authenticate (status): " + *error);
    return false;
  }
  return true;
}

void AndroidPlayGamesLeaderboardService::OnStatusAuthenticationResult(
    const std::optional<std::string>& signInStatus) {
  const std::string text = signInStatus ? *signInStatus : std::string("<null>");
  Log::Info(kTag + "Authenticate callback status=" + text);
  CompleteAuthentication(signInStatus.has_value() && EqualsIgnoreCase(text, "Success"));
}

void AndroidPlayGamesLeaderboardService::OnCompatAuthenticationResult(bool success) {
  Log::Info(kTag + "Authenticate compat callback success=" + BoolText(success));
  CompleteAuthentication(success);
}

void AndroidPlayGamesLeaderboardService::CompleteAuthentication(bool success) {
  isAuthenticating_ = false;
  isAuthenticated_ = success;
  if (success) {
    social_->NoteLocalUserSignedIn();
    Log::Info(kTag + "Logowanie do Google Play Games OK.");
  } else {
    Log::Warning(kTag + "Logowanie do Google Play Games nie powiodło się.");
  }
  // Taken out first: a callback may ask for sign-in again, which starts a new list.
  std::vector<Completion> callbacks;
  callbacks.swap(pendingAuthenticationCallbacks_);
  for (Completion& cb : callbacks)
    if (cb) cb(success);
}

void AndroidPlayGamesLeaderboardService::SubmitScore(const std::string& platformLeaderboardId,
                                                     std::int64_t score, Completion onComplete) {
  if (IsBlank(platformLeaderboardId)) {
    Log::Warning(kTag + "Pusty leaderboard ID - pomijam SubmitScore.");
    if (onComplete) onComplete(false);
    return;
  }
  const std::string id = platformLeaderboardId;
  const std::int64_t s = std::max<std::int64_t>(0, score);
  std::weak_ptr<bool> alive = alive_;
  std::shared_ptr<GameServicesSocialPlatform> social = social_;
  // Captures no `this`: it may run while the adapter is being discarded.
  EnsureAuthenticated(
      [alive, social, id, s, onComplete](bool signedIn) {
        if (alive.expired()) {
          if (onComplete) onComplete(false);
          return;
        }
        if (!signedIn) {
          Log::Warning(kTag + "Brak autoryzacji Play Games - score nie został wysłany.");
          if (onComplete) onComplete(false);
          return;
        }
        const std::string scoreText = std::to_string(s);
        Log::Info(kTag + "ReportScore start | leaderboardId='" + id + "' | score=" + scoreText);
        social->ReportScore(id, s, [id, scoreText, onComplete](bool ok) {
          if (ok)
            Log::Info(kTag + "ReportScore success | leaderboardId='" + id + "' | score=" + scoreText);
          else
            Log::Warning(kTag + "ReportScore nie powiódł się dla ID: " + id);
          if (onComplete) onComplete(ok);
        });
      },
      true);
}

bool AndroidPlayGamesLeaderboardService::HasBoardScreen() {
  EnsurePluginApiLoaded();
  return pluginAvailable_;
}

void AndroidPlayGamesLeaderboardService::ShowLeaderboard(const std::string& platformLeaderboardId) {
  if (IsBlank(platformLeaderboardId)) {
    Log::Warning(kTag + "Pusty leaderboard ID - nie można otworzyć UI.");
    return;
  }
  const std::string id = platformLeaderboardId;
  std::weak_ptr<bool> alive = alive_;
  EnsureAuthenticated(
      [this, alive, id](bool signedIn) {
        if (alive.expired()) return;
        if (!signedIn) {
          Log::Warning(kTag + "Brak autoryzacji Play Games - UI leaderboardu nie zostanie pokazane.");
          return;
        }
        OpenLeaderboardScreen(id);
      },
      true);
}

void AndroidPlayGamesLeaderboardService::OpenLeaderboardScreen(const std::string& id) {
  if (!api_.showLeaderboard) {
    Log::Warning(kTag + "Brak metody ShowLeaderboardUI w pluginie Play Games.");
    return;
  }
  Log::Info(kTag + "ShowLeaderboardUI start | leaderboardId='" + id + "'");
  QsGameServicesPlatform* instance = GetPlatformInstance();
  std::optional<std::string> error;
  if (api_.showLeaderboardWithStatus) {
    pendingLeaderboardUiCallbackId_ = id;
    void* context = ExpectAnswer([](AndroidPlayGamesLeaderboardService& self, const Answer& a) {
      self.OnShowLeaderboardUiStatus(a.status);
    });
    auto show = api_.showLeaderboardWithStatus;
    error = GameServicesPlugin::Guard("the leaderboard screen", [show, instance, id, context] {
      return show(instance, id.c_str(), GameServicesCallbackQueue::StatusCallback(), context);
    });
    if (error) {
      GameServicesCallbackQueue::Forget(context);
      pendingLeaderboardUiCallbackId_.reset();
    }
  } else {
    auto show = api_.showLeaderboard;
    error = GameServicesPlugin::Guard("the leaderboard screen",
                                      [show, instance, id] { return show(instance, id.c_str()); });
    if (!error) Log::Info(kTag + "ShowLeaderboardUI invoked (no status callback available).");
  }
  if (error) Log::Warning(kTag + "Nie udało się otworzyć leaderboard UI: " + *error);
}

void AndroidPlayGamesLeaderboardService::OnShowLeaderboardUiStatus(
    const std::optional<std::string>& uiStatus) {
  const std::string id = pendingLeaderboardUiCallbackId_.value_or("");
  pendingLeaderboardUiCallbackId_.reset();
  Log::Info(kTag + "ShowLeaderboardUI callback | leaderboardId='" + id +
            "' | status=" + (uiStatus ? *uiStatus : std::string("<null>")));
}

}  // namespace qs::game
