#include "game/services/EndlessAchievementType.h"

#include <nlohmann/json.hpp>

#include "game/services/AchievementConfigEntry.h"

namespace qs::game {

std::optional<EndlessAchievementType> EndlessAchievementFromName(std::string_view name) {
  for (int i = 0; i < kEndlessAchievementCount; ++i) {
    auto a = static_cast<EndlessAchievementType>(i);
    if (ToString(a) == name) return a;
  }
  return std::nullopt;
}

bool ParseJson(const nlohmann::json& j, EndlessAchievementType& out) {
  if (j.is_string()) {
    auto a = EndlessAchievementFromName(j.get<std::string>());
    if (!a) return false;
    out = *a;
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < 0 || v >= kEndlessAchievementCount) return false;
    out = static_cast<EndlessAchievementType>(v);
    return true;
  }
  return false;
}

bool ParseJson(const nlohmann::json& j, AchievementConfigEntry& out) {
  if (!j.is_object()) return false;
  AchievementConfigEntry e;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const nlohmann::json& v = it.value();
    if (it.key() == "achievement") {
      if (!ParseJson(v, e.achievement)) return false;
    } else if (it.key() == "iosAchievementId" || it.key() == "androidAchievementId" ||
               it.key() == "steamAchievementId") {
      if (!v.is_string()) return false;
      std::string& field = it.key() == "iosAchievementId"       ? e.iosAchievementId
                           : it.key() == "androidAchievementId" ? e.androidAchievementId
                                                                : e.steamAchievementId;
      field = v.get<std::string>();
    } else {
      return false;
    }
  }
  out = std::move(e);
  return true;
}

}  // namespace qs::game
