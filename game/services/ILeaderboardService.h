#pragma once
// The seam behind which the platform's leaderboard service sits.

#include <cstdint>
#include <functional>
#include <string>

namespace qs::game {

class ILeaderboardService {
 public:
  // Called once per submission with the outcome (it may be empty).
  using Completion = std::function<void(bool)>;

  virtual ~ILeaderboardService() = default;
  virtual bool IsSupported() const = 0;
  // True when the platform keeps boards per time span (daily, weekly, all
  // time): then every run's score is worth sending, not only the best.
  virtual bool HasTimeScopedLeaderboards() const = 0;
  virtual void Initialize() = 0;
  virtual void SubmitScore(const std::string& platformLeaderboardId, std::int64_t score,
                           Completion onComplete) = 0;
  virtual void ShowLeaderboard(const std::string& platformLeaderboardId) = 0;
  // True when ShowLeaderboard can open a board screen here; false sends the
  // player to the device's own list instead.
  virtual bool HasBoardScreen() { return IsSupported(); }
};

}  // namespace qs::game
