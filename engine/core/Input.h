#pragma once
// Input state, read by game code through one service. The platform backend,
// tests and the command-line script all feed it through the same Inject*
// calls; the queued events are applied at the start of each frame, so
// "pressed this frame" is stable for the whole frame.
//
// Screen positions are in pixels of the drawable area with the origin at the
// bottom-left corner and y growing upwards (the same orientation as world
// space), so camera maths needs no flip.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qs {

struct Touch {
  int64_t id = 0;
  Vec2 position;
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
 public:
  // --- injection (backend, tests, scripts) ---
  void InjectPointerDown(Vec2 px);
  void InjectPointerMove(Vec2 px);
  void InjectPointerUp(Vec2 px);
  void InjectTouchDown(int64_t id, Vec2 px);
  void InjectTouchMove(int64_t id, Vec2 px);
  void InjectTouchUp(int64_t id, Vec2 px);
  void InjectKeyDown(const std::string& key);
  void InjectKeyUp(const std::string& key);
  // The mouse left the window, or came back into it (a move also brings it back).
  void InjectPointerLeave();
  void InjectPointerEnter();

  // Applies the events queued since the last frame. Called once per frame by the world.
  void BeginFrame();

  // --- queries ---
  bool PointerPressed() const { return pressed_; }    // went down this frame
  bool PointerHeld() const { return held_; }          // is down
  bool PointerReleased() const { return released_; }  // went up this frame
  Vec2 PointerPosition() const { return position_; }
  bool PointerInWindow() const { return inWindow_; }
  int TouchCount() const { return int(touches_.size()); }
  const Touch* FirstTouch() const { return touches_.empty() ? nullptr : &touches_.front(); }
  bool KeyPressed(const std::string& key) const { return keysPressed_.count(key) > 0; }
  bool KeyHeld(const std::string& key) const { return keysHeld_.count(key) > 0; }
  // The keys that mean "back": Escape on a keyboard, the system back key on
  // phones (the names the SDL backend gives them).
  static constexpr const char* EscapeKey = "Escape";
  static constexpr const char* SystemBackKey = "AC Back";
  bool BackPressed() const { return KeyPressed(EscapeKey) || KeyPressed(SystemBackKey); }

  // Marks the press of this frame as consumed by the screen interface, so the
  // world's colliders do not also receive it.
  void SetPointerOverUi(bool over) { pointerOverUi_ = over; }
  bool PointerOverUi() const { return pointerOverUi_; }

 private:
  struct Event {
    enum class Kind { Down, Move, Up, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Leave, Enter } kind;
    Vec2 pos{};
    int64_t id = 0;
    std::string key{};
  };
  void ApplyPointer(const Event& e);

  std::vector<Event> queue_;
  bool pressed_ = false, held_ = false, released_ = false;
  bool inWindow_ = true;
  bool pointerOverUi_ = false;
  Vec2 position_;
  std::vector<Touch> touches_;
  std::set<std::string> keysPressed_, keysHeld_;
};

}  // namespace qs
