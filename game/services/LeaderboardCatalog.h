#pragma once
// Which platform id each leaderboard has, and where the device keeps its best
// score for it. Filled by the endless interface controller at every scene load.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/LeaderboardConfigEntry.h"

namespace qs::game {

class LeaderboardCatalog {
 public:
  static constexpr const char* EndlessMain = "endless_main";
  using TextMap = std::map<std::string, std::string, std::less<>>;

  // Replaces all four maps; entries with a blank board key and blank fields
  // are left out, a later entry with the same key wins.
  static void Configure(const std::vector<LeaderboardConfigEntry>& entries);
  static bool TryGetPlatformLeaderboardId(std::string_view boardKey, std::string& id);
  // The entry's key; for "endless_main" without one, the high-score key.
  static bool TryGetLocalBestSettingsKey(std::string_view boardKey, std::string& key);
  static const char* GetCurrentPlatformLabel() { return "Android"; }
  static const TextMap& CurrentPlatformIds() { return AndroidLeaderboardIds(); }

  static const TextMap& IosLeaderboardIds() { return State().ios; }
  static const TextMap& AndroidLeaderboardIds() { return State().android; }
  static const TextMap& SteamLeaderboardIds() { return State().steam; }
  static const TextMap& LocalBestSettingsKeys() { return State().localBest; }

  // Blank keys become "", others are trimmed.
  static std::string NormalizeBoardKey(std::string_view boardKey);

 private:
  struct Maps {
    TextMap ios, android, steam, localBest;
  };
  static Maps& State();
};

}  // namespace qs::game
