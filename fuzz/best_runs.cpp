// The best-runs list as the settings store hands it over: any text gives at
// most ten runs, best first, each with a score above 0, a count of words of 0
// or more and a date of the form YYYY-MM-DD, and never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/progress/BestRuns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool dropped = false;
  const auto runs =
      qs::game::BestRuns::Parse(std::string_view(reinterpret_cast<const char*>(data), size), dropped);
  if (runs.size() > qs::game::BestRuns::Kept) std::abort();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].score <= 0 || runs[i].words < 0 || runs[i].date.size() != 10) std::abort();
    if (i > 0 && runs[i - 1].score < runs[i].score) std::abort();
  }
  return 0;
}
