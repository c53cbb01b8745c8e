#pragma once
// The run snapshot, and its file form: one JSON object on one line with the
// keys in a fixed order, characters written as their 16-bit codes.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::game {

struct CellSaveData {
  int32_t x = 0, y = 0;
  char16_t letter = 0;
  int32_t overlap = 0;
  bool operator==(const CellSaveData&) const = default;
};

struct SaveData {
  // The board limit: a saved cell lies within this many cells of (0, 0) on
  // both axes. Far beyond any board a scene lays out, near enough that cell
  // centres stay exact in single-precision world positions; a file naming a
  // cell outside is rejected like any other malformed file.
  static constexpr int32_t MAX_CELL_COORDINATE = 65536;

  struct Vec2 {
    int32_t x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
  };

  std::optional<std::string> appVersion;
  // The scene the run was played in; a run is only rebuilt in its own scene.
  // Files from before it was written have none and belong to the endless board.
  std::optional<std::string> sceneName;
  std::optional<std::u16string> activeLetterBankString;
  std::optional<std::vector<char16_t>> bank;
  std::optional<std::vector<char16_t>> remainingLetters;
  std::optional<std::vector<std::u16string>> availableWords;
  float bankProgress = 0;
  float runtimeMinWordLength = 0;
  float runtimeMaxWordLength = 0;
  std::vector<CellSaveData> gridCells;
  std::vector<Vec2> expandedCells;
  bool hasShownEndlessWinMessage = false;
  std::optional<std::vector<std::u16string>> activeCardWords;
  bool alternateRotation = false;
  int32_t barFillIndex = 0;
  bool barClearPending = false;
  // Points on their way to a full bar (its popups wait for the tile); they
  // land when the restored level-up ends. Written only when there are any.
  int32_t pendingPoints = 0;
  int32_t currentScore = 0;
  int32_t wordsPlaced = 0;  // words placed in the run (older files: 0)
  bool didCelebrateRecordThisRun = false;
  bool canCelebrateRecordThisRun = false;

  // Keys that were in the file (a missing one keeps its initial value).
  bool hadGridCells = false;

  bool operator==(const SaveData&) const = default;

  // Compact JSON, keys in the file's order.
  std::string ToJsonText() const;
  // nullopt when the text is not a JSON object of this shape (a wrong type or
  // an absurd size anywhere rejects the whole file).
  static std::optional<SaveData> FromJsonText(std::string_view text);
};

}  // namespace qs::game
