#pragma once
// Scripted play: one command per line, '#' starts a comment.
//   wait SECONDS | frames N
//   tap-card I
//   drag X,Y X,Y ...
//   press X,Y | move X,Y | release | tap X,Y
//   press-world x y | press-screen px py
//   pause | resume | quit
//   menu | press-object NAME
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
  };
  Kind kind;
  int line = 0;
  float seconds = 0;
  long count = 0;  // frames, card index
  std::vector<Cell> cells;
  Vec2 point;
  std::string file;  // also the object name of press-object
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// Parses script text; on error returns nullopt and sets error to "line N: ...".
std::optional<Script> ParseScript(const std::string& text, std::string& error);

}  // namespace qs::app
