#include "game/services/EndlessAchievementCatalog.h"

#include "game/services/ServiceText.h"

namespace qs::game {

EndlessAchievementCatalog::Maps& EndlessAchievementCatalog::State() {
  static Maps m;
  return m;
}

const std::vector<EndlessAchievementType>& EndlessAchievementCatalog::AchievementTypes() {
  static const std::vector<EndlessAchievementType> all = [] {
    std::vector<EndlessAchievementType> v;
    for (int i = 0; i < kEndlessAchievementCount; ++i) v.push_back(static_cast<EndlessAchievementType>(i));
    return v;
  }();
  return all;
}

void EndlessAchievementCatalog::Configure(const std::vector<AchievementConfigEntry>& entries) {
  Maps& m = State();
  m.ios.clear();
  m.android.clear();
  m.steam.clear();
  auto put = [](IdMap& map, EndlessAchievementType a, const std::string& id) {
    if (!IsBlank(id)) map[a] = TrimText(id);
  };
  for (const AchievementConfigEntry& e : entries) {
    put(m.ios, e.achievement, e.iosAchievementId);
    put(m.android, e.achievement, e.androidAchievementId);
    put(m.steam, e.achievement, e.steamAchievementId);
  }
}

bool EndlessAchievementCatalog::TryGetPlatformAchievementId(EndlessAchievementType achievement,
                                                            std::string& id) {
  const IdMap& map = CurrentPlatformIds();
  auto it = map.find(achievement);
  if (it == map.end() || IsBlank(it->second)) return false;
  id = TrimText(it->second);
  return true;
}

}  // namespace qs::game
