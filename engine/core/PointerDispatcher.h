#pragma once
// Sends pointer events to the topmost collider under the primary pointer:
// down (pressed on it), up (any release after such a press), click (released
// over the collider it was pressed on), enter and exit.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qs {

class World;
class Collider;

class PointerDispatcher {
 public:
  // Room for the components of any object of ours, so the first press on a
  // larger one does not grow the list in the middle of play.
  PointerDispatcher() { sendScratch_.reserve(kSendRoom); }
  // blockedByUi: the screen interface took this frame's pointer.
  void Dispatch(World& world, bool blockedByUi);
  // The object under the pointer from 2D and 3D colliders (nearest to the camera), or nullptr.
  static GameObject* HitUnderPointer(World& world);
  GameObject* Hovered() const { return hovered_.get(); }
  GameObject* Pressed() const { return pressed_.get(); }

 private:
  template <class F>
  void Send(GameObject* o, F f);

  static constexpr size_t kSendRoom = 16;
  Ref<GameObject> hovered_;
  Ref<GameObject> pressed_;
  std::vector<std::shared_ptr<Component>> sendScratch_;
};

}  // namespace qs
