#include "game/services/DisabledLeaderboardService.h"

#include "engine/core/Log.h"
#include "game/services/ServiceText.h"

namespace qs::game {

DisabledLeaderboardService::DisabledLeaderboardService(std::string reason)
    : reason_(IsBlank(reason) ? std::string(kDefaultReason) : std::move(reason)) {}

void DisabledLeaderboardService::WarnOnce() {
  if (hasWarned_) return;
  hasWarned_ = true;
  Log::Info("[Leaderboard] " + reason_);
}

void DisabledLeaderboardService::Initialize() { WarnOnce(); }

void DisabledLeaderboardService::SubmitScore(const std::string& /*platformLeaderboardId*/,
                                             std::int64_t /*score*/, Completion onComplete) {
  WarnOnce();
  if (onComplete) onComplete(false);
}

void DisabledLeaderboardService::ShowLeaderboard(const std::string& /*platformLeaderboardId*/) { WarnOnce(); }

}  // namespace qs::game
