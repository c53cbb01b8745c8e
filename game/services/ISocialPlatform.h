#pragma once
// The platform's social interface: one local user who signs in, achievement
// progress reports and score reports. Achievements sign in and report
// through it; on Android (and on desktop with a game-services plugin) the
// game-services platform serves it once the leaderboard adapter has
// activated that platform. Callbacks may come at once or on a later frame.

#include <cstdint>
#include <functional>
#include <string>

namespace qs::game {

class ISocialPlatform {
 public:
  virtual ~ISocialPlatform() = default;
  // False when the platform has no local user at all.
  virtual bool HasLocalUser() const = 0;
  virtual bool IsLocalUserAuthenticated() const = 0;
  // Whether a platform serves the interface now. Without one every sign-in
  // fails at once, so there is no point in asking (or in saying so again).
  virtual bool IsActive() const { return true; }
  // Completion: success and an error text (may be empty).
  virtual void AuthenticateLocalUser(std::function<void(bool, const std::string&)> onDone) = 0;
  // Progress in percent; 100 unlocks the achievement.
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool)> onDone) = 0;
  virtual void ReportScore(const std::string& leaderboardId, std::int64_t score,
                           std::function<void(bool)> onDone) = 0;
};

}  // namespace qs::game
