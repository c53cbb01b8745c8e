#pragma once
// The version of this build as a player or a bug report sees it: the
// project version, and the commit it was built from when built from a
// checkout, e.g. "0.1.0 (commit 1a2b3c4d5e6f)". Printed by --version, the
// first line of the log, and the menu's corner.

#include <string_view>

namespace qs::game {

std::string_view BuildVersion();

}  // namespace qs::game
