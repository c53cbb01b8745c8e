#include "game/services/LeaderboardService.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/services/AndroidPlayGamesLeaderboardService.h"
#include "game/services/LeaderboardCatalog.h"

namespace qs::game {

namespace {
constexpr std::int64_t kMaxStored = std::numeric_limits<std::int32_t>::max();

std::string KeyForLog(const std::string& key) { return key.empty() ? std::string("<empty>") : key; }
}  // namespace

LeaderboardService::State& LeaderboardService::S() {
  static State s;
  return s;
}

void LeaderboardService::SetServiceFactory(ServiceFactory factory) { S().factory = std::move(factory); }

void LeaderboardService::Configure(const std::vector<LeaderboardConfigEntry>& entries) {
  LeaderboardCatalog::Configure(entries);
  State& s = S();
  ++s.generation;  // every board key is unwarned in the new configuration
  // Observed scores are forgotten; their entries stay for the next run.
  for (auto& [key, best] : s.bestObservedScoresByBoardKey) best = 0;
  // The configured boards' entries and the warning's text are made here, at
  // the scene's load, not in the frame that loses the first run.
  for (const LeaderboardConfigEntry& e : entries) {
    const std::string key = LeaderboardCatalog::NormalizeBoardKey(e.boardKey);
    s.bestObservedScoresByBoardKey.try_emplace(key, 0);
    s.missingIdWarnings.try_emplace(key, s.generation - 1);  // not warned in this configuration
  }
  s.warningLine.reserve(160);
  s.localBestInFlight.clear();
  s.isInitialized = false;
}

void LeaderboardService::Initialize() {
  State& s = S();
  if (s.isInitialized) return;
  s.isInitialized = true;
  s.service = s.factory ? s.factory() : nullptr;
  if (!s.service) s.service = std::make_unique<AndroidPlayGamesLeaderboardService>();
  try {
    s.service->Initialize();
  } catch (const std::exception& e) {
    Log::Warning(std::string("[Leaderboard] Initialize failed: ") + e.what());
  } catch (...) {
    Log::Warning("[Leaderboard] Initialize failed.");
  }
}

std::string LeaderboardService::LastUploadedKey(std::string_view boardKey) {
  return std::string(LastUploadedPrefsPrefix) + LeaderboardCatalog::GetCurrentPlatformLabel() + "_" +
         KeyForLog(LeaderboardCatalog::NormalizeBoardKey(boardKey));
}

std::int32_t LeaderboardService::GetLastUploadedScore(std::string_view boardKey) {
  return std::max<std::int32_t>(0, Settings().GetInt(LastUploadedKey(boardKey), 0));
}

void LeaderboardService::StoreLastUploaded(const std::string& key, std::int64_t score) {
  Settings().SetInt(LastUploadedKey(key),
                    static_cast<std::int32_t>(std::clamp<std::int64_t>(score, 0, kMaxStored)));
  Settings().Save();
}

bool LeaderboardService::TryResolvePlatformLeaderboardId(const std::string& key, std::string& id) {
  if (LeaderboardCatalog::TryGetPlatformLeaderboardId(key, id)) return true;
  State& s = S();
  // Once per board key per configuration.
  if (auto [warned, first] = s.missingIdWarnings.try_emplace(key, s.generation); !first) {
    if (warned->second == s.generation) return false;
    warned->second = s.generation;
  }
  std::string& line = s.warningLine;
  line.assign("[Leaderboard] Brak mapowania dla key '");
  line += key.empty() ? std::string_view("<empty>") : std::string_view(key);
  line += "' na platformie ";
  line += LeaderboardCatalog::GetCurrentPlatformLabel();
  line += ". Uzupełnij leaderboardConfigEntries w EndlessWorldUiController.";
  Log::Warning(line);
  return false;
}

std::int64_t LeaderboardService::ResolveBestLocalScore(std::string_view boardKey) {
  const std::string key = LeaderboardCatalog::NormalizeBoardKey(boardKey);
  const State& s = S();
  auto it = s.bestObservedScoresByBoardKey.find(key);
  const std::int64_t observed =
      it == s.bestObservedScoresByBoardKey.end() ? 0 : std::max<std::int64_t>(0, it->second);
  std::string settingsKey;
  if (LeaderboardCatalog::TryGetLocalBestSettingsKey(key, settingsKey))
    return std::max<std::int64_t>(observed, std::max(0, Settings().GetInt(settingsKey, 0)));
  Log::Warning("[Leaderboard] Brak klucza lokalnego rekordu dla key '" + KeyForLog(key) + "' na platformie " +
               LeaderboardCatalog::GetCurrentPlatformLabel() +
               ". Uzupełnij localBestSettingsKey w leaderboardConfigEntries w EndlessWorldUiController.");
  return observed;
}

void LeaderboardService::Submit(const std::string& platformId, std::int64_t score,
                                ILeaderboardService::Completion done) {
  // The platform may answer twice or throw after answering; only the first answer counts.
  auto answered = std::make_shared<bool>(false);
  ILeaderboardService::Completion once = [answered, done](bool ok) {
    if (*answered) return;
    *answered = true;
    if (done) done(ok);
  };
  try {
    S().service->SubmitScore(platformId, score, once);
  } catch (const std::exception& e) {
    Log::Warning(std::string("[Leaderboard] SubmitScore failed: ") + e.what());
    once(false);
  } catch (...) {
    Log::Warning("[Leaderboard] SubmitScore failed.");
    once(false);
  }
}

void LeaderboardService::TrySubmitLocalBest(const std::string& key, const std::string& platformId) {
  // Compared as it would be stored: a best beyond the stored range would
  // otherwise never count as uploaded and be sent at every opening.
  const std::int64_t best = std::min(ResolveBestLocalScore(key), kMaxStored);
  if (best <= 0) return;
  if (GetLastUploadedScore(key) >= best) return;
  State& s = S();
  if (!s.localBestInFlight.insert(key).second) return;
  const std::uint64_t generation = s.generation;
  Submit(platformId, best, [key, best, generation](bool ok) {
    State& st = S();
    if (st.generation == generation) st.localBestInFlight.erase(key);
    if (ok) StoreLastUploaded(key, best);
  });
}

void LeaderboardService::SubmitScore(std::string_view boardKey, std::int64_t score) {
  const std::string key = LeaderboardCatalog::NormalizeBoardKey(boardKey);
  const std::int64_t s = std::max<std::int64_t>(0, score);
  auto& best = S().bestObservedScoresByBoardKey[key];
  best = std::max(best, s);
  std::string platformId;
  if (!TryResolvePlatformLeaderboardId(key, platformId)) return;
  Initialize();
  if (S().service->HasTimeScopedLeaderboards()) {
    if (s <= 0) return;
    Submit(platformId, s, [key, s](bool ok) {
      if (ok && GetLastUploadedScore(key) < std::min(s, kMaxStored)) StoreLastUploaded(key, s);
    });
    return;
  }
  TrySubmitLocalBest(key, platformId);
}

bool LeaderboardService::HasPlatformBoard(std::string_view boardKey) {
  const std::string key = LeaderboardCatalog::NormalizeBoardKey(boardKey);
  std::string platformId;
  if (!TryResolvePlatformLeaderboardId(key, platformId)) return false;
  Initialize();
  try {
    return S().service && S().service->HasBoardScreen();
  } catch (...) {
    return false;
  }
}

void LeaderboardService::ShowNativeLeaderboard(std::string_view boardKey) {
  const std::string key = LeaderboardCatalog::NormalizeBoardKey(boardKey);
  std::string platformId;
  if (!TryResolvePlatformLeaderboardId(key, platformId)) return;
  Initialize();
  TrySubmitLocalBest(key, platformId);
  try {
    S().service->ShowLeaderboard(platformId);
  } catch (const std::exception& e) {
    Log::Warning(std::string("[Leaderboard] ShowLeaderboard failed: ") + e.what());
  } catch (...) {
    Log::Warning("[Leaderboard] ShowLeaderboard failed.");
  }
}

}  // namespace qs::game
