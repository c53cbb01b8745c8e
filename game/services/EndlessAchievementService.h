#pragma once
// The achievement unlocks of this device. An unlock is written to the
// settings store at once, so it survives a crash or a lost connection, and is
// then reported to the platform until the platform confirms it. Every
// configuration (each new play scene) re-reads the local records and reports
// all of them again, which heals reports lost in earlier sessions.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "game/services/AchievementConfigEntry.h"
#include "game/services/EndlessAchievementType.h"
#include "game/services/IAchievementService.h"

namespace qs::game {

class EndlessAchievementService {
 public:
  static constexpr const char* UnlockedPrefsPrefix = "Endless_Achievement_Unlocked_";
  using ServiceFactory = std::function<std::unique_ptr<IAchievementService>()>;

  static void Configure(const std::vector<AchievementConfigEntry>& entries);
  static void Initialize();
  static bool IsUnlocked(EndlessAchievementType achievement);
  // True when this call was the first local unlock.
  static bool TryUnlock(EndlessAchievementType achievement);
  static void TrySyncUnlockedAchievementsNow();

  // Which platform service Initialize creates. The default reports through
  // the social interface that the game-services plugin serves once the
  // leaderboard adapter has activated it; until then (and without a plugin)
  // sign-in fails and the unlocks stay pending. A build without achievements
  // installs the disabled service, a test its own. An empty factory restores
  // the default.
  static void SetServiceFactory(ServiceFactory factory);

  // --- state, for the interface and for tests ---
  static const std::set<EndlessAchievementType>& LocallyUnlocked() { return S().locallyUnlocked; }
  static const std::set<EndlessAchievementType>& PendingSync() { return S().pendingSync; }
  static const std::set<EndlessAchievementType>& InFlight() { return S().inFlight; }
  static bool IsInitialized() { return S().isInitialized; }
  static IAchievementService* Service() { return S().service.get(); }

 private:
  struct State {
    std::set<EndlessAchievementType> locallyUnlocked;
    std::set<EndlessAchievementType> pendingSync;
    std::set<EndlessAchievementType> inFlight;
    std::set<EndlessAchievementType> missingIdWarnings;
    std::unique_ptr<IAchievementService> service;
    bool isInitialized = false;
    ServiceFactory factory;
    // Bumped by every configuration: completions of reports started before it
    // belong to a discarded service and sets, and are ignored.
    std::uint64_t generation = 0;
  };
  static State& S();
  static void FlushPendingUnlocks();
};

}  // namespace qs::game
