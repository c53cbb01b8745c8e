#pragma once
// One achievement's ids on each platform, set in the scene on the
// achievement controller.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/services/EndlessAchievementType.h"

namespace qs::game {

struct AchievementConfigEntry {
  EndlessAchievementType achievement = EndlessAchievementType::Score30;
  std::string iosAchievementId;
  std::string androidAchievementId;
  std::string steamAchievementId;
};

// An object with any of the four fields; an unknown field is refused so that a
// misspelt id cannot pass silently.
bool ParseJson(const nlohmann::json& j, AchievementConfigEntry& out);

}  // namespace qs::game
