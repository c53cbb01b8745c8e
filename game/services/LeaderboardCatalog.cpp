#include "game/services/LeaderboardCatalog.h"

#include <nlohmann/json.hpp>

#include "game/services/ServiceText.h"

namespace qs::game {

bool ParseJson(const nlohmann::json& j, LeaderboardConfigEntry& out) {
  if (!j.is_object()) return false;
  LeaderboardConfigEntry e;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string* field = it.key() == "boardKey"               ? &e.boardKey
                         : it.key() == "iosLeaderboardId"     ? &e.iosLeaderboardId
                         : it.key() == "androidLeaderboardId" ? &e.androidLeaderboardId
                         : it.key() == "steamLeaderboardId"   ? &e.steamLeaderboardId
                         : it.key() == "localBestSettingsKey" ? &e.localBestSettingsKey
                                                              : nullptr;
    if (!field || !it.value().is_string()) return false;
    *field = it.value().get<std::string>();
  }
  out = std::move(e);
  return true;
}

LeaderboardCatalog::Maps& LeaderboardCatalog::State() {
  static Maps m;
  return m;
}

std::string LeaderboardCatalog::NormalizeBoardKey(std::string_view boardKey) { return TrimText(boardKey); }

void LeaderboardCatalog::Configure(const std::vector<LeaderboardConfigEntry>& entries) {
  Maps& m = State();
  m.ios.clear();
  m.android.clear();
  m.steam.clear();
  m.localBest.clear();
  auto put = [](TextMap& map, const std::string& key, const std::string& value) {
    if (!IsBlank(value)) map[key] = TrimText(value);
  };
  for (const LeaderboardConfigEntry& e : entries) {
    if (IsBlank(e.boardKey)) continue;
    const std::string key = TrimText(e.boardKey);
    put(m.ios, key, e.iosLeaderboardId);
    put(m.android, key, e.androidLeaderboardId);
    put(m.steam, key, e.steamLeaderboardId);
    put(m.localBest, key, e.localBestSettingsKey);
  }
}

bool LeaderboardCatalog::TryGetPlatformLeaderboardId(std::string_view boardKey, std::string& id) {
  const TextMap& map = CurrentPlatformIds();
  auto it = map.find(NormalizeBoardKey(boardKey));
  if (it == map.end() || IsBlank(it->second)) return false;
  id = TrimText(it->second);
  return true;
}

bool LeaderboardCatalog::TryGetLocalBestSettingsKey(std::string_view boardKey, std::string& key) {
  const std::string k = NormalizeBoardKey(boardKey);
  auto it = State().localBest.find(k);
  if (it != State().localBest.end() && !IsBlank(it->second)) {
    key = TrimText(it->second);
    return true;
  }
  // The endless board's best is the score keeper's high score, also when the
  // scene's entry leaves the key out.
  if (k == EndlessMain) {
    key = "Endless_HighScore";
    return true;
  }
  return false;
}

}  // namespace qs::game
