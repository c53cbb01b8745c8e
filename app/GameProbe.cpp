#include "app/GameProbe.h"

#include <fstream>

#include "engine/core/Camera.h"
#include "engine/core/Files.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace qs::app {

std::optional<Vec2> CellToScreen(World& world, Cell cell) {
  Camera* cam = world.MainCamera();
  Tilemap* map = world.FindObjectOfType<Tilemap>();
  if (!cam || !map) return std::nullopt;
  return cam->WorldToScreenPoint(map->GetCellCenterWorld(cell));
}

std::optional<Vec2> CardToScreen(World&, int) { return std::nullopt; }

nlohmann::json BuildStateDump(World& world) {
  nlohmann::json j;
  j["scene"] = world.ActiveSceneName();
  j["frame"] = world.time().FrameCount();
  j["time"] = world.time().TimeSinceStart();
  j["activeTweens"] = world.tweens().ActiveCount();
  return j;
}

bool WriteStateDump(World& world, const std::string& file) {
  const FileStatus st = Files::WriteAllTextAtomic(file, BuildStateDump(world).dump(2) + "\n");
  if (!st.Ok()) Log::Error("Could not write the state dump: " + st.message);
  return st.Ok();
}

ScriptHooks MakeScriptHooks(Platform* platform) {
  ScriptHooks h;
  h.cellToScreen = CellToScreen;
  h.cardToScreen = CardToScreen;
  h.dump = WriteStateDump;
  h.screenshot = [platform](World&, const std::string& file) { return platform && platform->SaveScreenshot(file); };
  return h;
}

}  // namespace qs::app
