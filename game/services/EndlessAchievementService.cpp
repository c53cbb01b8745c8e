#include "game/services/EndlessAchievementService.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/services/EndlessAchievementCatalog.h"
#include "game/services/GameServicesSocialPlatform.h"
#include "game/services/SocialPlatformAchievementService.h"

namespace qs::game {

namespace {
std::string UnlockKey(EndlessAchievementType a) {
  return std::string(EndlessAchievementService::UnlockedPrefsPrefix) + std::string(ToString(a));
}
}  // namespace

EndlessAchievementService::State& EndlessAchievementService::S() {
  static State s;
  return s;
}

void EndlessAchievementService::SetServiceFactory(ServiceFactory factory) {
  S().factory = std::move(factory);
}

void EndlessAchievementService::Configure(const std::vector<AchievementConfigEntry>& entries) {
  EndlessAchievementCatalog::Configure(entries);
  State& s = S();
  ++s.generation;
  s.missingIdWarnings.clear();
  s.inFlight.clear();
  s.pendingSync.clear();
  s.locallyUnlocked.clear();
  s.isInitialized = false;
  for (EndlessAchievementType a : EndlessAchievementCatalog::AchievementTypes()) {
    if (Settings().GetInt(UnlockKey(a), 0) != 0) {
      s.locallyUnlocked.insert(a);
      s.pendingSync.insert(a);
    }
  }
}

void EndlessAchievementService::Initialize() {
  State& s = S();
  if (s.isInitialized) return;
  // Set first: a service that answers inside Initialize must not start a
  // second initialization through the flush below.
  s.isInitialized = true;
  s.service = s.factory ? s.factory() : nullptr;
  if (!s.service)
    s.service = std::make_unique<SocialPlatformAchievementService>(
        EndlessAchievementCatalog::GetCurrentPlatformLabel(), GameServicesSocialPlatform::Shared());
  s.service->Initialize();
  FlushPendingUnlocks();
}

bool EndlessAchievementService::IsUnlocked(EndlessAchievementType achievement) {
  return S().locallyUnlocked.count(achievement) != 0;
}

bool EndlessAchievementService::TryUnlock(EndlessAchievementType achievement) {
  State& s = S();
  const bool first = s.locallyUnlocked.insert(achievement).second;
  if (first) {
    Settings().SetInt(UnlockKey(achievement), 1);
    Settings().Save();
  }
  s.pendingSync.insert(achievement);
  Initialize();
  FlushPendingUnlocks();
  return first;
}

void EndlessAchievementService::TrySyncUnlockedAchievementsNow() {
  Initialize();
  FlushPendingUnlocks();
}

void EndlessAchievementService::FlushPendingUnlocks() {
  State& s = S();
  if (s.pendingSync.empty() || !s.service) return;
  const std::vector<EndlessAchievementType> snapshot(s.pendingSync.begin(), s.pendingSync.end());
  for (EndlessAchievementType a : snapshot) {
    // A completion that came at once may have changed the sets (or a
    // configuration may have replaced them); judge each against the current ones.
    if (!s.pendingSync.count(a) || s.inFlight.count(a)) continue;
    std::string id;
    if (!EndlessAchievementCatalog::TryGetPlatformAchievementId(a, id)) {
      if (s.missingIdWarnings.insert(a).second)
        Log::Warning("[Achievements] Missing mapping for '" + std::string(ToString(a)) + "' on platform " +
                     EndlessAchievementCatalog::GetCurrentPlatformLabel() +
                     ". Fill achievementConfigEntries in EndlessAchievementController.");
      continue;
    }
    s.inFlight.insert(a);
    const std::uint64_t generation = s.generation;
    auto answered = std::make_shared<bool>(false);
    IAchievementService::Completion done = [a, generation, answered](bool ok) {
      if (*answered) return;
      *answered = true;
      State& st = S();
      if (st.generation != generation) return;
      st.inFlight.erase(a);
      if (ok) st.pendingSync.erase(a);
    };
    try {
      s.service->Unlock(id, done);
    } catch (const std::exception& e) {
      Log::Warning(std::string("[Achievements] Unlock failed for ID: ") + id + ": " + e.what());
      done(false);
    } catch (...) {
      Log::Warning("[Achievements] Unlock failed for ID: " + id);
      done(false);
    }
  }
}

}  // namespace qs::game
