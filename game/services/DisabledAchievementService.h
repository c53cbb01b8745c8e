#pragma once
// For builds and devices without an achievement platform: says why once at
// start and turns every report down, so the unlocks stay pending locally.

#include <string>

#include "game/services/IAchievementService.h"

namespace qs::game {

class DisabledAchievementService : public IAchievementService {
 public:
  static constexpr const char* kDefaultReason = "Achievements are disabled.";

  explicit DisabledAchievementService(std::string reason = {});

  void Initialize() override;
  void Unlock(const std::string& platformAchievementId, Completion onCompleted) override;

  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

}  // namespace qs::game
