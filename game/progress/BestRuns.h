#pragma once
// The device's ten best endless runs (score, words placed, date), best first,
// shown by the menu's "High scores" when no game-services board is there.
// Kept in the settings store under one key and saved the moment a run is
// added, as the best score is, so a run is never on one list and missing
// from the other.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::game {

struct BestRun {
  int score = 0;
  int words = 0;
  std::string date;  // "YYYY-MM-DD", the device's local date when the run ended
  bool operator==(const BestRun&) const = default;
};

class BestRuns {
 public:
  static constexpr const char* PrefsKey = "Endless_BestRuns";
  static constexpr std::size_t Kept = 10;

  // The stored list, best first. Entries that do not read as a run are
  // dropped with one warning; the rest are kept.
  static std::vector<BestRun> Load();
  // The same from the stored text; `dropped` tells whether anything was left out.
  static std::vector<BestRun> Parse(std::string_view text, bool& dropped);
  // Adds a run that ended today, keeps the best `Kept` (a tie goes to the
  // older run) and saves the store. Runs of no points are not kept.
  static void Record(int score, int words);
  static void Record(const BestRun& run);

  // Today's date as the list writes it; tests put a fixed one in.
  static std::string Today();
  static void SetDateSource(std::function<std::string()> source);
};

}  // namespace qs::game
