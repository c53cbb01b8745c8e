#pragma once
// The leaderboard service of the game-services platform (Android's, or a
// desktop bridge's), bound at run time with no build-time dependency: at
// first use it looks the plugin and its operations up by name, and when the
// plugin or an operation is missing it keeps going in a degraded way and says
// so in the log. It activates the plugin's platform (which also makes it the
// provider behind the social interface that achievements use), signs the
// player in, reports scores through the social interface and opens the
// plugin's own leaderboard screen. Each leaderboard configuration makes a
// new one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/GameServicesCallbackQueue.h"
#include "game/services/GameServicesPlugin.h"
#include "game/services/GameServicesSocialPlatform.h"
#include "game/services/ILeaderboardService.h"

namespace qs::game {

class AndroidPlayGamesLeaderboardService : public ILeaderboardService {
 public:
  AndroidPlayGamesLeaderboardService();
  // Requests still waiting for a sign-in are answered with false, so every
  // caller hears back exactly once; answers the plugin gives later are dropped.
  ~AndroidPlayGamesLeaderboardService() override;
  AndroidPlayGamesLeaderboardService(const AndroidPlayGamesLeaderboardService&) = delete;
  AndroidPlayGamesLeaderboardService& operator=(const AndroidPlayGamesLeaderboardService&) = delete;

  bool IsSupported() const override { return true; }
  // Game-services boards keep daily, weekly and all-time lists: every run's score is worth sending.
  bool HasTimeScopedLeaderboards() const override { return true; }
  // Activates the platform; no sign-in yet.
  void Initialize() override;
  void SubmitScore(const std::string& platformLeaderboardId, std::int64_t score,
                   Completion onComplete) override;
  void ShowLeaderboard(const std::string& platformLeaderboardId) override;
  // Only with the game-services plugin installed and answering.
  bool HasBoardScreen() override;

  // --- state, for tests ---
  bool pluginLookupCompleted() const { return pluginLookupCompleted_; }
  bool pluginAvailable() const { return pluginAvailable_; }
  bool platformActivated() const { return platformActivated_; }
  bool isAuthenticating() const { return isAuthenticating_; }
  bool isAuthenticated() const { return isAuthenticated_; }
  const std::optional<std::string>& pendingLeaderboardUiCallbackId() const {
    return pendingLeaderboardUiCallbackId_;
  }

 private:
  using SignInWithStatusFn = QsGameServicesSignInWithStatusFn;
  using Answer = GameServicesCallbackQueue::Answer;

  void EnsurePluginApiLoaded();
  bool EnsurePlatformActivated();
  void EnsureAuthenticated(Completion callback, bool requestManualAuth);
  bool TryStartManualAuthentication();
  bool TryStartAutomaticAuthentication();
  bool InvokeStatusBasedAuthentication(SignInWithStatusFn operation);
  void OnStatusAuthenticationResult(const std::optional<std::string>& signInStatus);
  void OnCompatAuthenticationResult(bool success);
  void OnShowLeaderboardUiStatus(const std::optional<std::string>& uiStatus);
  void CompleteAuthentication(bool success);
  void OpenLeaderboardScreen(const std::string& platformLeaderboardId);
  QsGameServicesPlatform* GetPlatformInstance();
  // Reads the plugin's instance accessor into slot; the error, if any.
  std::optional<std::string> ReadInstance(const std::shared_ptr<QsGameServicesPlatform*>& slot);
  // Registers a handler that runs only while this adapter lives.
  void* ExpectAnswer(void (*handler)(AndroidPlayGamesLeaderboardService&, const Answer&));

  std::vector<Completion> pendingAuthenticationCallbacks_;
  std::shared_ptr<const GameServicesPlugin> plugin_;
  GameServicesPlugin::Api api_;
  std::shared_ptr<GameServicesSocialPlatform> social_;
  bool pluginLookupCompleted_ = false;
  bool pluginAvailable_ = false;
  bool platformActivated_ = false;
  bool isAuthenticating_ = false;
  bool isAuthenticated_ = false;
  QsGameServicesPlatform* platformInstance_ = nullptr;
  std::optional<std::string> pendingLeaderboardUiCallbackId_;
  // Answers and continuations may outlive the adapter; they check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qs::game
