#include "app/ProgressDump.h"

#include "game/daily/DailyChallenge.h"
#include "game/options/PlayerOptions.h"
#include "game/stats/PlayerStats.h"

namespace qs::app {

void DumpDaily(nlohmann::json& j) {
  using game::DailyChallenge;
  const DailyChallenge::Record r = DailyChallenge::Today();
  j["daily"] = {{"date", r.date},
                {"seed", r.seed},
                {"played", r.played},
                {"scored", r.scored},
                {"streak", r.streak},
                {"best", r.best},
                {"todayScore", r.todayScore},
                {"active", DailyChallenge::Active()},
                {"runScored", DailyChallenge::RunIsScored()}};
}

void DumpOptions(nlohmann::json& j) {
  using game::PlayerOption;
  using game::PlayerOptions;
  if (!j.contains("ui")) return;
  j["ui"]["options"] = {{"highContrast", PlayerOptions::Get(PlayerOption::HighContrast)},
                        {"reducedMotion", PlayerOptions::Get(PlayerOption::ReducedMotion)},
                        {"largerText", PlayerOptions::Get(PlayerOption::LargerText)}};
}

void DumpStats(nlohmann::json& j) {
  const game::PlayerStats::View v = game::PlayerStats::Read();
  j["stats"] = {{"runs", v.runs},
                {"best", v.best},
                {"average", v.average},
                {"words", v.words},
                {"longestWord", v.longestWord},
                {"tiles", v.tiles},
                {"levelsWon", v.levelsWon},
                {"streak", v.streak},
                {"bestStreak", v.bestStreak}};
}

}  // namespace qs::app
