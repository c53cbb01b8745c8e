#pragma once
// How the command line sees the game: where cells and cards are on screen,
// and the JSON state dump. Everything a script does goes through the real
// input path; these only compute where to press and read what happened.

#include <nlohmann/json.hpp>
#include <optional>

#include "app/ScriptRunner.h"

namespace qs {
class World;
class Platform;
}  // namespace qs

namespace qs::app {

ScriptHooks MakeScriptHooks(Platform* platform);
std::optional<Vec2> CellToScreen(World& world, Cell cell);
std::optional<Vec2> CardToScreen(World& world, int index);
std::optional<Vec2> ObjectToScreen(World& world, const std::string& name, std::string& why);
std::optional<Vec2> MenuToggleToScreen(World& world, std::string& why);
nlohmann::json BuildStateDump(World& world);
bool WriteStateDump(World& world, const std::string& file);

}  // namespace qs::app
