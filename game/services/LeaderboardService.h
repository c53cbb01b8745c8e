#pragma once
// The endless mode's online leaderboard. Submits the run's score when a run
// is lost, opens the platform's own leaderboard screen, and remembers per
// board the last score the platform confirmed, so that the device's best is
// uploaded once and not on every opening.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/ILeaderboardService.h"
#include "game/services/LeaderboardConfigEntry.h"

namespace qs::game {

class LeaderboardService {
 public:
  static constexpr const char* LastUploadedPrefsPrefix = "Leaderboard_LastUploaded_";
  using ServiceFactory = std::function<std::unique_ptr<ILeaderboardService>()>;

  static void Configure(const std::vector<LeaderboardConfigEntry>& entries);
  static void Initialize();
  static void SubmitScore(std::string_view boardKey, std::int64_t score);
  static void ShowNativeLeaderboard(std::string_view boardKey);
  // True when the board is configured and the platform can show its screen.
  static bool HasPlatformBoard(std::string_view boardKey);

  // Which platform service Initialize creates. The default is the
  // game-services adapter, which degrades to nothing but log lines when no
  // plugin is installed; a build without leaderboards installs the disabled
  // service, a test its own. An empty factory restores the default.
  static void SetServiceFactory(ServiceFactory factory);

  // The settings key of a board's last confirmed upload, and its value (never negative).
  static std::string LastUploadedKey(std::string_view boardKey);
  static std::int32_t GetLastUploadedScore(std::string_view boardKey);
  // The best of the scores submitted since the last configuration and the
  // board's stored local best.
  static std::int64_t ResolveBestLocalScore(std::string_view boardKey);

  static bool IsInitialized() { return S().isInitialized; }
  static ILeaderboardService* Service() { return S().service.get(); }

 private:
  struct State {
    // Both outlive a configuration (a scene load) with their entries kept and
    // reset, since every lost run comes back here: the board key warned about
    // in the configuration it was warned in, and scores observed since the
    // last configuration (0 for none).
    std::map<std::string, std::uint64_t, std::less<>> missingIdWarnings;
    std::map<std::string, std::int64_t, std::less<>> bestObservedScoresByBoardKey;
    std::string warningLine;  // the missing-id warning is built here, in kept memory
    // Boards whose local-best upload is outstanding: opening the board again
    // meanwhile must not send the same best a second time.
    std::set<std::string, std::less<>> localBestInFlight;
    std::unique_ptr<ILeaderboardService> service;
    bool isInitialized = false;
    ServiceFactory factory;
    std::uint64_t generation = 0;  // bumped by every configuration
  };
  static State& S();
  static bool TryResolvePlatformLeaderboardId(const std::string& key, std::string& id);
  static void TrySubmitLocalBest(const std::string& key, const std::string& platformId);
  static void StoreLastUploaded(const std::string& key, std::int64_t score);
  static void Submit(const std::string& platformId, std::int64_t score, ILeaderboardService::Completion done);
};

}  // namespace qs::game
