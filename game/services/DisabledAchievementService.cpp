#include "game/services/DisabledAchievementService.h"

#include "engine/core/Log.h"
#include "game/services/ServiceText.h"

namespace qs::game {

DisabledAchievementService::DisabledAchievementService(std::string reason)
    : reason_(IsBlank(reason) ? std::string(kDefaultReason) : std::move(reason)) {}

void DisabledAchievementService::Initialize() { Log::Info("[Achievements] " + reason_); }

void DisabledAchievementService::Unlock(const std::string& /*platformAchievementId*/,
                                        Completion onCompleted) {
  if (onCompleted) onCompleted(false);
}

}  // namespace qs::game
