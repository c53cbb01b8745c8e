#pragma once
// Plays a script through the real input path: every command becomes pointer
// events at screen positions computed from the camera, or the application
// events the platform would send.

#include <functional>
#include <optional>
#include <string>

#include "app/Script.h"
#include "engine/core/Math.h"

namespace qs {
class World;
}

namespace qs::app {

struct ScriptHooks {
  // Screen pixel of a board cell's centre, or nullopt when there is no board.
  std::function<std::optional<Vec2>(World&, Cell)> cellToScreen;
  // Screen pixel of card I of the card queue (0 = bottom), or nullopt.
  std::function<std::optional<Vec2>(World&, int)> cardToScreen;
  // Screen pixel of the centre of the first active object of that name (its
  // world collider or its screen button), or nullopt with the reason in why.
  std::function<std::optional<Vec2>(World&, const std::string& name, std::string& why)> objectToScreen;
  // Screen pixel of the endless menu's toggle button, or nullopt with the reason.
  std::function<std::optional<Vec2>(World&, std::string& why)> menuToggleToScreen;
  // Writes the state dump; false on failure.
  std::function<bool(World&, const std::string& file)> dump;
  // Writes a screenshot of the last frame; false on failure.
  std::function<bool(World&, const std::string& file)> screenshot;
};

class ScriptRunner {
 public:
  ScriptRunner(Script script, ScriptHooks hooks) : script_(std::move(script)), hooks_(std::move(hooks)) {}
  // Called before each frame: injects this frame's events. Returns false once
  // the script has ended (nothing more to do). Commands wait for a started
  // scene: none runs before the first frame, nor while a scene load is
  // pending (it happens at the start of the next frame).
  bool BeforeFrame(World& world);
  // Set when a command failed (e.g. a card that does not exist): "line N: ...".
  const std::optional<std::string>& Error() const { return error_; }
  // Frames a drag rests on each cell (the board takes one cell per frame).
  static constexpr int kFramesPerDragCell = 3;

 private:
  bool Fail(const ScriptCommand& c, const std::string& why);
  std::optional<Vec2> CellPx(World& w, const ScriptCommand& c, Cell cell);
  void Next() {
    ++index_;
    sub_ = 0;
  }

  Script script_;
  ScriptHooks hooks_;
  size_t index_ = 0;
  long sub_ = 0;  // progress within the current command
  double waitUntil_ = 0;
  Vec2 tapAt_;
  std::optional<std::string> error_;
};

}  // namespace qs::app
