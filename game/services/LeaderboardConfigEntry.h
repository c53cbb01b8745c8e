#pragma once
// One leaderboard's ids on each platform and the settings key of the device's
// best score for it, set in the scene on the endless interface controller.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace qs::game {

struct LeaderboardConfigEntry {
  std::string boardKey = "endless_main";
  std::string iosLeaderboardId;
  std::string androidLeaderboardId;
  std::string steamLeaderboardId;
  std::string localBestSettingsKey;
};

// An object with any of the five text fields; an unknown field is refused.
bool ParseJson(const nlohmann::json& j, LeaderboardConfigEntry& out);

}  // namespace qs::game
