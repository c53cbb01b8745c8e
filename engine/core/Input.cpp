#include "engine/core/Input.h"

#include <algorithm>

namespace qs {

void Input::InjectPointerDown(Vec2 px) { queue_.push_back({Event::Kind::Down, px}); }
void Input::InjectPointerMove(Vec2 px) { queue_.push_back({Event::Kind::Move, px}); }
void Input::InjectPointerUp(Vec2 px) { queue_.push_back({Event::Kind::Up, px}); }
void Input::InjectTouchDown(int64_t id, Vec2 px) { queue_.push_back({Event::Kind::TouchDown, px, id}); }
void Input::InjectTouchMove(int64_t id, Vec2 px) { queue_.push_back({Event::Kind::TouchMove, px, id}); }
void Input::InjectTouchUp(int64_t id, Vec2 px) { queue_.push_back({Event::Kind::TouchUp, px, id}); }
void Input::InjectKeyDown(const std::string& key) { queue_.push_back({Event::Kind::KeyDown, {}, 0, key}); }
void Input::InjectKeyUp(const std::string& key) { queue_.push_back({Event::Kind::KeyUp, {}, 0, key}); }
void Input::InjectPointerLeave() { queue_.push_back({Event::Kind::Leave}); }
void Input::InjectPointerEnter() { queue_.push_back({Event::Kind::Enter}); }

void Input::ApplyPointer(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Down:
      position_ = e.pos;
      if (!held_) pressed_ = true;
      held_ = true;
      break;
    case Event::Kind::Move:
      position_ = e.pos;
      inWindow_ = true;
      break;
    case Event::Kind::Up:
      position_ = e.pos;
      if (held_) released_ = true;
      held_ = false;
      break;
    default:
      break;
  }
}

void Input::BeginFrame() {
  pressed_ = released_ = false;
  pointerOverUi_ = false;
  keysPressed_.clear();
  // Touches that ended last frame go away; the rest become stationary until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == Touch::Phase::Ended; }),
                 touches_.end());
  for (Touch& t : touches_) t.phase = Touch::Phase::Stationary;

  // A press and a release queued in the same frame (a quick tap) must still be
  // seen as a press: apply events up to a release, and keep the rest queued
  // for the next frame if a press already happened this frame.
  size_t consumed = 0;
  for (; consumed < queue_.size(); ++consumed) {
    const Event& e = queue_[consumed];
    const bool pressesPrimary =
        e.kind == Event::Kind::Down || (e.kind == Event::Kind::TouchDown && touches_.empty());
    const bool releasesPrimary =
        e.kind == Event::Kind::Up ||
        (e.kind == Event::Kind::TouchUp && !touches_.empty() && touches_.front().id == e.id);
    const bool movesPrimary =
        e.kind == Event::Kind::Move ||
        (e.kind == Event::Kind::TouchMove && !touches_.empty() && touches_.front().id == e.id);
    if (pressesPrimary && released_) break;  // a second tap waits for the next frame
    if (releasesPrimary && pressed_) break;  // the tap's release too: this frame sees pressed and held
    // The frame reads one pointer position: after a press or a release, where
    // the finger went next waits, or the press or release would be judged away
    // from where it happened.
    if (movesPrimary && (pressed_ || released_)) break;
    switch (e.kind) {
      case Event::Kind::Down:
      case Event::Kind::Move:
      case Event::Kind::Up:
        ApplyPointer(e);
        break;
      case Event::Kind::TouchDown: {
        touches_.push_back({e.id, e.pos, Touch::Phase::Began});
        if (touches_.size() == 1) ApplyPointer({Event::Kind::Down, e.pos});
        break;
      }
      case Event::Kind::TouchMove:
        for (Touch& t : touches_)
          if (t.id == e.id) {
            t.position = e.pos;
            if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
          }
        if (!touches_.empty() && touches_.front().id == e.id) ApplyPointer({Event::Kind::Move, e.pos});
        break;
      case Event::Kind::TouchUp: {
        bool first = !touches_.empty() && touches_.front().id == e.id;
        for (Touch& t : touches_)
          if (t.id == e.id) {
            t.position = e.pos;
            t.phase = Touch::Phase::Ended;
          }
        if (first) ApplyPointer({Event::Kind::Up, e.pos});
        break;
      }
      case Event::Kind::KeyDown:
        if (!keysHeld_.count(e.key)) keysPressed_.insert(e.key);
        keysHeld_.insert(e.key);
        break;
      case Event::Kind::KeyUp:
        keysHeld_.erase(e.key);
        break;
      case Event::Kind::Leave:
        inWindow_ = false;
        break;
      case Event::Kind::Enter:
        inWindow_ = true;
        break;
    }
  }
  queue_.erase(queue_.begin(), queue_.begin() + long(consumed));
}

}  // namespace qs
