#include "app/ScriptRunner.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"

namespace qs::app {

using Kind = ScriptCommand::Kind;

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
  error_ = "line " + std::to_string(c.line) + ": " + why;
  index_ = script_.commands.size();
  return false;
}

std::optional<Vec2> ScriptRunner::CellPx(World& w, const ScriptCommand& c, Cell cell) {
  std::optional<Vec2> p = hooks_.cellToScreen ? hooks_.cellToScreen(w, cell) : std::nullopt;
  if (!p) Fail(c, "no board to find cell " + std::to_string(cell.x) + "," + std::to_string(cell.y) + " on");
  return p;
}

bool ScriptRunner::BeforeFrame(World& w) {
  Input& in = w.input();
  // Commands act on a started scene: before the first frame has run (the
  // first scene loads and starts in it) and while a scene load waits for the
  // next frame, nothing runs yet, not even a wait.
  if (index_ < script_.commands.size() && (w.time().FrameCount() == 0 || w.SceneLoadPending())) return true;
  // Commands that take no frame run back to back; each frame-taking one
  // returns after injecting what this frame needs.
  while (index_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[index_];
    switch (c.kind) {
      case Kind::Wait:
        if (sub_ == 0) {
          waitUntil_ = w.time().UnscaledTime() + double(c.seconds);
          sub_ = 1;
        }
        if (w.time().UnscaledTime() + 1e-6 < waitUntil_) return true;
        Next();
        continue;
      case Kind::Frames:
        if (sub_ < c.count) {
          ++sub_;
          return true;
        }
        Next();
        continue;
      case Kind::TapCard:
      case Kind::Tap:
      case Kind::Menu:
      case Kind::PressObject: {
        if (sub_ == 0) {
          std::optional<Vec2> p;
          std::string why;
          if (c.kind == Kind::Menu) {
            p = hooks_.menuToggleToScreen ? hooks_.menuToggleToScreen(w, why) : std::nullopt;
            if (!p) return Fail(c, why.empty() ? "there is no menu toggle" : why);
          } else if (c.kind == Kind::PressObject) {
            p = hooks_.objectToScreen ? hooks_.objectToScreen(w, c.file, why) : std::nullopt;
            if (!p) return Fail(c, why.empty() ? "no object named \"" + c.file + "\"" : why);
          } else if (c.kind == Kind::TapCard) {
            p = hooks_.cardToScreen ? hooks_.cardToScreen(w, int(c.count)) : std::nullopt;
            if (!p) return Fail(c, "there is no card " + std::to_string(c.count));
          } else {
            p = CellPx(w, c, c.cells[0]);
            if (!p) return false;
          }
          tapAt_ = *p;
          in.InjectPointerMove(tapAt_);
          in.InjectPointerDown(tapAt_);
          sub_ = 1;
          return true;
        }
        in.InjectPointerUp(tapAt_);
        Next();
        return true;
      }
      case Kind::Drag: {
        // sub_: 0 press on the first cell; then kFramesPerDragCell frames per
        // following cell; then the release on the last cell.
        const long perCell = kFramesPerDragCell;
        const long moves = long(c.cells.size() - 1) * perCell;
        if (sub_ == 0) {
          auto p = CellPx(w, c, c.cells[0]);
          if (!p) return false;
          in.InjectPointerMove(*p);
          in.InjectPointerDown(*p);
          sub_ = 1;
          return true;
        }
        if (sub_ <= moves) {
          const size_t cellIndex = size_t((sub_ - 1) / perCell) + 1;
          if ((sub_ - 1) % perCell == 0) {
            auto p = CellPx(w, c, c.cells[cellIndex]);
            if (!p) return false;
            in.InjectPointerMove(*p);
          }
          ++sub_;
          return true;
        }
        auto p = CellPx(w, c, c.cells.back());
        if (!p) return false;
        in.InjectPointerUp(*p);
        Next();
        return true;
      }
      case Kind::Press:
      case Kind::Move: {
        auto p = CellPx(w, c, c.cells[0]);
        if (!p) return false;
        in.InjectPointerMove(*p);
        if (c.kind == Kind::Press) in.InjectPointerDown(*p);
        Next();
        return true;
      }
      case Kind::Release:
        in.InjectPointerUp(in.PointerPosition());
        Next();
        return true;
      case Kind::Key:
        // Down in one frame, up in the next, as a key press arrives.
        if (sub_ == 0) {
          in.InjectKeyDown(c.file);
          sub_ = 1;
          return true;
        }
        in.InjectKeyUp(c.file);
        Next();
        return true;
      case Kind::PressWorld:
      case Kind::PressScreen: {
        Vec2 px = c.point;
        if (c.kind == Kind::PressWorld) {
          Camera* cam = w.MainCamera();
          if (!cam) return Fail(c, "no main camera to aim with");
          px = cam->WorldToScreenPoint({c.point.x, c.point.y, 0});
        }
        in.InjectPointerMove(px);
        in.InjectPointerDown(px);
        Next();
        return true;
      }
      case Kind::Pause:
      case Kind::Resume:
        w.SendApplicationPause(c.kind == Kind::Pause);
        Next();
        continue;
      case Kind::Quit:
        w.SendApplicationQuit();
        w.RequestQuit();
        Next();
        return false;
      case Kind::Dump:
        if (!hooks_.dump || !hooks_.dump(w, c.file)) return Fail(c, "could not write the dump " + c.file);
        Next();
        continue;
      case Kind::Screenshot:
        if (!hooks_.screenshot || !hooks_.screenshot(w, c.file))
          return Fail(c, "could not write the screenshot " + c.file);
        Next();
        continue;
    }
  }
  return false;
}

}  // namespace qs::app
