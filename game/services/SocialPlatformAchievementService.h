#pragma once
// Achievements through the platform's social interface: the local user is
// signed in first, then each achievement is reported as 100 % progress. On
// Android the game-services platform serves that interface once the
// leaderboard adapter has activated it.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/services/IAchievementService.h"
#include "game/services/ISocialPlatform.h"

namespace qs::game {

class SocialPlatformAchievementService : public IAchievementService {
 public:
  // A blank label becomes "Social"; the Android build passes "Android".
  SocialPlatformAchievementService(std::string label, std::shared_ptr<ISocialPlatform> platform);
  // Requests still waiting for a sign-in are answered with false, so that each
  // caller hears back exactly once even when the service is replaced.
  ~SocialPlatformAchievementService() override;
  SocialPlatformAchievementService(const SocialPlatformAchievementService&) = delete;
  SocialPlatformAchievementService& operator=(const SocialPlatformAchievementService&) = delete;

  void Initialize() override;
  void Unlock(const std::string& platformAchievementId, Completion onCompleted) override;

  const std::string& platformLabel() const { return platformLabel_; }
  bool isAuthenticating() const { return isAuthenticating_; }
  bool isAuthenticated() const { return isAuthenticated_; }

 private:
  void EnsureAuthenticated(Completion callback);
  void OnAuthenticated(bool success, const std::string& error);
  std::string Tag() const { return "[Achievements][" + platformLabel_ + "] "; }
  // A warning said once by this service (one service per scene): a fault
  // met on every word must not fill the log.
  void WarnOnce(const std::string& text);

  std::string platformLabel_;
  std::set<std::string> warned_;
  std::shared_ptr<ISocialPlatform> platform_;
  std::vector<Completion> pendingAuthenticationCallbacks_;
  bool isAuthenticating_ = false;
  bool isAuthenticated_ = false;
  // Completions of the platform may outlive this service (a new scene makes a
  // new one); they check this token first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qs::game
