#pragma once
// Every sound effect of the game. The numbers are stored in scene files, so
// they never change.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace qs::game {

enum class SfxID : int32_t {
  LetterPreviewPlace = 0,
  LetterPreviewUndo = 1,
  LetterPreviewCancel = 2,
  LetterPlace = 3,
  LetterPulse = 4,
  LetterRemove = 5,
  LetterRemoveMultiple = 6,
  LetterOver = 7,
  PopupSpawn = 8,
  PopupArrive = 9,
  ScoreTick = 10,
  DiscSpawn = 11,
  DiscHitLetter = 12,
  DiscScore = 13,
  CardSpawn = 14,
  WordCardShake = 15,
  NewTile = 16,
  LevelUp = 17,
  CardSelect = 18,
  IndicatorPulseUp = 19,
  IndicatorPulseDown = 20,
  RecordBreak = 21,
  RecordBreak2 = 22,
  GameOver = 23,
  GameOverCross = 24,
  GameOverTileFaded = 25,
  StartGame = 26,
  ButtonPressed = 27,
  ButtonUp = 28,
  ButtonToggle = 29,
  LevelClearingSound = 30,
  LevelEndScreenIn = 31,
  LevelEndScreenOut = 32,
};

inline constexpr int kSfxCount = 33;

inline constexpr std::array<std::string_view, kSfxCount> kSfxNames = {
    "LetterPreviewPlace",   "LetterPreviewUndo", "LetterPreviewCancel",
    "LetterPlace",          "LetterPulse",       "LetterRemove",
    "LetterRemoveMultiple", "LetterOver",        "PopupSpawn",
    "PopupArrive",          "ScoreTick",         "DiscSpawn",
    "DiscHitLetter",        "DiscScore",         "CardSpawn",
    "WordCardShake",        "NewTile",           "LevelUp",
    "CardSelect",           "IndicatorPulseUp",  "IndicatorPulseDown",
    "RecordBreak",          "RecordBreak2",      "GameOver",
    "GameOverCross",        "GameOverTileFaded", "StartGame",
    "ButtonPressed",        "ButtonUp",          "ButtonToggle",
    "LevelClearingSound",   "LevelEndScreenIn",  "LevelEndScreenOut"};

inline constexpr std::string_view SfxName(SfxID id) {
  const int i = int(id);
  return (i >= 0 && i < kSfxCount) ? kSfxNames[size_t(i)] : std::string_view{};
}

inline std::optional<SfxID> SfxFromName(std::string_view name) {
  for (int i = 0; i < kSfxCount; ++i)
    if (kSfxNames[size_t(i)] == name) return SfxID(i);
  return std::nullopt;
}

// Scene fields name effects by their name (or number).
inline bool ParseJson(const nlohmann::json& j, SfxID& out) {
  if (j.is_string()) {
    auto id = SfxFromName(j.get<std::string>());
    if (!id) return false;
    out = *id;
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v < 0 || v >= kSfxCount) return false;
    out = SfxID(v);
    return true;
  }
  return false;
}

}  // namespace qs::game
