#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace qs::app {
namespace {

bool ParseInt(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return false;
  out = float(d);
  return true;
}

bool ParseCell(const std::string& s, Cell& out) {
  const size_t comma = s.find(',');
  if (comma == std::string::npos) return false;
  long x, y;
  if (!ParseInt(s.substr(0, comma), x) || !ParseInt(s.substr(comma + 1), y)) return false;
  if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return false;
  out = {int32_t(x), int32_t(y)};
  return true;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, std::string& error) {
  Script script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  if (text.size() > kMaxScriptBytes) {
    error = "longer than " + std::to_string(kMaxScriptBytes) + " bytes";
    return std::nullopt;
  }
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    ScriptCommand c{};
    c.line = lineNo;
    const std::string& op = w[0];
    const size_t args = w.size() - 1;
    auto need = [&](size_t n) { return args == n; };
    if (op == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      if (!need(1) || !ParseFloat(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxScriptSeconds)
        return fail("wait needs SECONDS (0 to " + std::to_string(int(kMaxScriptSeconds)) + ")");
    } else if (op == "frames") {
      c.kind = ScriptCommand::Kind::Frames;
      if (!need(1) || !ParseInt(w[1], c.count) || c.count < 0 || c.count > kMaxScriptFrames)
        return fail("frames needs a count (0 to " + std::to_string(kMaxScriptFrames) + ")");
    } else if (op == "tap-card") {
      c.kind = ScriptCommand::Kind::TapCard;
      if (!need(1) || !ParseInt(w[1], c.count) || c.count < 0)
        return fail("tap-card needs a card index (0 = bottom)");
    } else if (op == "drag") {
      c.kind = ScriptCommand::Kind::Drag;
      if (args < 1) return fail("drag needs at least one cell X,Y");
      for (size_t i = 1; i < w.size(); ++i) {
        Cell cell;
        if (!ParseCell(w[i], cell)) return fail("drag: \"" + w[i] + "\" is not a cell X,Y");
        c.cells.push_back(cell);
      }
      if (c.cells.size() > kMaxDragCells)
        return fail("drag: more than " + std::to_string(kMaxDragCells) + " cells");
    } else if (op == "press" || op == "move" || op == "tap") {
      c.kind = op == "press"  ? ScriptCommand::Kind::Press
               : op == "move" ? ScriptCommand::Kind::Move
                              : ScriptCommand::Kind::Tap;
      Cell cell;
      if (!need(1) || !ParseCell(w[1], cell)) return fail(op + " needs a cell X,Y");
      c.cells.push_back(cell);
    } else if (op == "press-world" || op == "press-screen") {
      c.kind = op == "press-world" ? ScriptCommand::Kind::PressWorld : ScriptCommand::Kind::PressScreen;
      if (!need(2) || !ParseFloat(w[1], c.point.x) || !ParseFloat(w[2], c.point.y))
        return fail(op + " needs two numbers");
    } else if (op == "release" || op == "pause" || op == "resume" || op == "quit") {
      if (!need(0)) return fail(op + " takes no arguments");
      c.kind = op == "release"  ? ScriptCommand::Kind::Release
               : op == "pause"  ? ScriptCommand::Kind::Pause
               : op == "resume" ? ScriptCommand::Kind::Resume
                                : ScriptCommand::Kind::Quit;
    } else if (op == "menu") {
      if (!need(0)) return fail("menu takes no arguments");
      c.kind = ScriptCommand::Kind::Menu;
    } else if (op == "press-object") {
      // Object names may hold spaces ("Main Camera"): the rest of the line is the name.
      if (args < 1) return fail("press-object needs an object name");
      c.kind = ScriptCommand::Kind::PressObject;
      for (size_t i = 1; i < w.size(); ++i) c.file += (i > 1 ? " " : "") + w[i];
    } else if (op == "key") {
      // Key names as the window reports them ("Escape", "AC Back"): the rest of the line.
      if (args < 1) return fail("key needs a key name");
      c.kind = ScriptCommand::Kind::Key;
      for (size_t i = 1; i < w.size(); ++i) c.file += (i > 1 ? " " : "") + w[i];
    } else if (op == "dump" || op == "screenshot") {
      c.kind = op == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
      if (!need(1)) return fail(op + " needs a file name");
      c.file = w[1];
    } else {
      return fail("unknown command \"" + op + "\"");
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace qs::app
