#pragma once
// The executable's command line. Parsing never exits: errors come back as
// text so main can print them and exit with status 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qs::app {

// The longest run the command line accepts (docs/limits.md): a day of game
// time, or ten million frames. Beyond that a run would never end in practice.
inline constexpr float kMaxRunSeconds = 86400;
inline constexpr long kMaxRunFrames = 10'000'000;

struct Options {
  std::string scene;  // empty: the first scene of the build list
  std::string dataDir;
  std::string assetsDir;
  std::optional<uint32_t> seed;
  bool headless = false;
  float fixedDt = 0;  // 0: real time (headless runs default to 1/60)
  std::optional<long> frames;
  std::optional<float> seconds;
  std::string screenshot;
  int windowWidth = 540, windowHeight = 960;
  std::string script;
  std::string dump;
  // A folder that gets a state dump each time a move's run is written
  // (capture-000001.json, ...): what the save file holds, seen as the board.
  std::string dumpCaptures;
  std::string words;
  std::string date;  // --date YYYY-MM-DD: the day the daily board believes it is (checked when parsed)
  bool autoplay = false;
  // --set Component.field=value, in order.
  struct FieldOverride {
    std::string component, field, valueText;
  };
  std::vector<FieldOverride> sets;
  bool help = false;
  bool version = false;
};

// Fills options from argv; returns an error message, or nullopt when fine.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options);
std::string Usage();

}  // namespace qs::app
