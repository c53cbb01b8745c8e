#pragma once
// Scripted play: one command per line, '#' starts a comment.
//   wait SECONDS | frames N
//   tap-card I
//   drag X,Y X,Y ...
//   press X,Y | move X,Y | release | tap X,Y
//   press-world x y | press-screen px py
//   pause | resume | quit
//   menu | press-object NAME | key NAME
//   dump FILE | screenshot FILE

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Grid.h"
#include "engine/core/Math.h"

namespace qs::app {

struct ScriptCommand {
  enum class Kind {
    Wait,
    Frames,
    TapCard,
    Drag,
    Press,
    Move,
    Release,
    Tap,
    PressWorld,
    PressScreen,
    Pause,
    Resume,
    Quit,
    Dump,
    Screenshot,
    Menu,
    PressObject,
    Key,
  };
  Kind kind;
  int line = 0;
  float seconds = 0;
  long count = 0;  // frames, card index
  std::vector<Cell> cells;
  Vec2 point;
  std::string file;  // also the object name of press-object
};

// Limits of a script (docs/limits.md): a run that could never end, or a file
// that is not a script, is refused when it is parsed.
inline constexpr float kMaxScriptSeconds = 86400;     // one wait: a day of game time
inline constexpr long kMaxScriptFrames = 10'000'000;  // one frames command
inline constexpr std::size_t kMaxScriptBytes = std::size_t(4) << 20;
inline constexpr std::size_t kMaxDragCells = 4096;

struct Script {
  std::vector<ScriptCommand> commands;
};

// Parses script text; on error returns nullopt and sets error to "line N: ...".
std::optional<Script> ParseScript(const std::string& text, std::string& error);

}  // namespace qs::app
