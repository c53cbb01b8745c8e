#include "game/progress/BestRuns.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace qs::game {
namespace {

std::function<std::string()>& DateSource() {
  static std::function<std::string()> source;
  return source;
}

bool PlausibleDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

}  // namespace

std::string BestRuns::Today() {
  if (DateSource()) return DateSource()();
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (!localtime_r(&now, &local)) return "1970-01-01";
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void BestRuns::SetDateSource(std::function<std::string()> source) { DateSource() = std::move(source); }

std::vector<BestRun> BestRuns::Parse(std::string_view text, bool& dropped) {
  std::vector<BestRun> runs;
  dropped = false;
  if (text.empty()) return runs;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  dropped = !j.is_array();
  if (j.is_array()) {
    for (const auto& e : j) {
      const bool ok = e.is_object() && e.contains("score") && e["score"].is_number_integer() &&
                      e.contains("words") && e["words"].is_number_integer() && e.contains("date") &&
                      e["date"].is_string() && e["score"].get<long long>() > 0 &&
                      e["score"].get<long long>() <= std::numeric_limits<int>::max() &&
                      e["words"].get<long long>() >= 0 &&
                      e["words"].get<long long>() <= std::numeric_limits<int>::max() &&
                      PlausibleDate(e["date"].get<std::string>());
      if (!ok) {
        dropped = true;
        continue;
      }
      runs.push_back(
          {int(e["score"].get<long long>()), int(e["words"].get<long long>()), e["date"].get<std::string>()});
    }
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const BestRun& a, const BestRun& b) { return a.score > b.score; });
  if (runs.size() > Kept) runs.resize(Kept);
  return runs;
}

std::vector<BestRun> BestRuns::Load() {
  bool dropped = false;
  std::vector<BestRun> runs = Parse(Settings().GetString(PrefsKey), dropped);
  if (dropped)
    Log::Warning(std::string("[BestRuns] Dropped entries of \"") + PrefsKey + "\" that are not runs");
  return runs;
}

void BestRuns::Record(int score, int words) { Record(BestRun{score, std::max(0, words), Today()}); }

void BestRuns::Record(const BestRun& run) {
  if (run.score <= 0) return;
  std::vector<BestRun> runs = Load();
  // After every run of the same score: the older one keeps its place.
  const auto at = std::upper_bound(runs.begin(), runs.end(), run,
                                   [](const BestRun& a, const BestRun& b) { return a.score > b.score; });
  runs.insert(at, run);
  if (runs.size() > Kept) runs.resize(Kept);
  nlohmann::json j = nlohmann::json::array();
  for (const BestRun& r : runs) j.push_back({{"score", r.score}, {"words", r.words}, {"date", r.date}});
  Settings().SetString(PrefsKey, j.dump());
  Settings().Save();
}

}  // namespace qs::game
