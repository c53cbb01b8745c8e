#pragma once
// For builds and devices without leaderboards: says why once, turns every
// submission down and shows nothing.

#include <string>

#include "game/services/ILeaderboardService.h"

namespace qs::game {

class DisabledLeaderboardService : public ILeaderboardService {
 public:
  static constexpr const char* kDefaultReason = "Leaderboards are disabled.";

  explicit DisabledLeaderboardService(std::string reason = {});

  bool IsSupported() const override { return false; }
  bool HasTimeScopedLeaderboards() const override { return false; }
  void Initialize() override;
  void SubmitScore(const std::string& platformLeaderboardId, std::int64_t score,
                   Completion onComplete) override;
  void ShowLeaderboard(const std::string& platformLeaderboardId) override;

  const std::string& reason() const { return reason_; }

 private:
  void WarnOnce();

  std::string reason_;
  bool hasWarned_ = false;
};

}  // namespace qs::game
