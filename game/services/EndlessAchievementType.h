#pragma once
// The eleven achievements of the endless mode. The numeric values are part of
// scene files (entries may name an achievement by number), so never reorder.

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace qs::game {

enum class EndlessAchievementType : std::int32_t {
  Score30 = 0,
  Score60 = 1,
  Score100 = 2,
  Score150 = 3,
  BoardClear = 4,
  ThreeDown = 5,
  FourDown = 6,
  FiveDown = 7,
  WholeWordDown = 8,
  Overflow = 9,
  DoubleOverflow = 10,
};

inline constexpr int kEndlessAchievementCount = 11;

// The value's name as written in code: it is also the tail of the unlock
// record's settings key, so it must stay stable.
constexpr std::string_view ToString(EndlessAchievementType a) {
  constexpr std::array<std::string_view, kEndlessAchievementCount> names = {
      "Score30",  "Score60",  "Score100",      "Score150", "BoardClear",    "ThreeDown",
      "FourDown", "FiveDown", "WholeWordDown", "Overflow", "DoubleOverflow"};
  const auto i = static_cast<std::int32_t>(a);
  return (i >= 0 && i < kEndlessAchievementCount) ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

// The id a controller carries for every platform until the scene says otherwise.
constexpr std::string_view DefaultAchievementId(EndlessAchievementType a) {
  constexpr std::array<std::string_view, kEndlessAchievementCount> ids = {
      "score_30",  "score_60",  "score_100",       "score_150", "board_clear",    "three_down",
      "four_down", "five_down", "whole_word_down", "overflow",  "double_overflow"};
  const auto i = static_cast<std::int32_t>(a);
  return (i >= 0 && i < kEndlessAchievementCount) ? ids[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<EndlessAchievementType> EndlessAchievementFromName(std::string_view name);

// Scene files write the achievement by name ("Score30") or by number.
bool ParseJson(const nlohmann::json& j, EndlessAchievementType& out);

}  // namespace qs::game
