#pragma once
// Which platform id each achievement has. Filled from the controller's scene
// entries every time a controller applies its configuration.

#include <map>
#include <string>
#include <vector>

#include "game/services/AchievementConfigEntry.h"
#include "game/services/EndlessAchievementType.h"

namespace qs::game {

class EndlessAchievementCatalog {
 public:
  using IdMap = std::map<EndlessAchievementType, std::string>;

  // Replaces all three maps; blank ids are left out, a later entry for the
  // same achievement wins.
  static void Configure(const std::vector<AchievementConfigEntry>& entries);
  // The current platform's trimmed id; false when it is missing or blank.
  static bool TryGetPlatformAchievementId(EndlessAchievementType achievement, std::string& id);
  // The platform whose ids the game reports with (also part of log lines).
  static const char* GetCurrentPlatformLabel() { return "Android"; }
  static const IdMap& CurrentPlatformIds() { return AndroidAchievementIds(); }

  static const IdMap& IosAchievementIds() { return State().ios; }
  static const IdMap& AndroidAchievementIds() { return State().android; }
  static const IdMap& SteamAchievementIds() { return State().steam; }
  // Every achievement in enumeration order.
  static const std::vector<EndlessAchievementType>& AchievementTypes();

 private:
  struct Maps {
    IdMap ios, android, steam;
  };
  static Maps& State();
};

}  // namespace qs::game
