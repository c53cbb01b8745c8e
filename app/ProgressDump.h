#pragma once
// The state dump's device-wide records: today's daily board and the
// player's statistics.

#include <nlohmann/json.hpp>

namespace qs::app {

// "daily": {"date","seed","played","scored","streak","best","active","runScored","todayScore"}
void DumpDaily(nlohmann::json& j);
// "stats": {"runs","best","average","words","longestWord","tiles","levelsWon","streak","bestStreak"}
void DumpStats(nlohmann::json& j);
// "ui"."options": {"highContrast","reducedMotion","largerText"}, where the dump has "ui"
void DumpOptions(nlohmann::json& j);

}  // namespace qs::app
