#pragma once
// Keeps a world-space object's lower edge inside the platform's safe area, as
// seen by the main camera: away from the gesture bar, rounded corners and
// system bars at the bottom of the screen. It moves the object up or down
// only, and again whenever the screen, its safe area or the camera's size
// change. The camera is taken where it stood at the first placement, so a
// camera that slides away (to a menu) does not drag the object along.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qs {

class WorldSafeAreaAnchor : public Component {
 public:
  const char* TypeName() const override { return "WorldSafeAreaAnchor"; }

  // World units between the safe area's bottom edge and the object's lower edge.
  float bottomMargin = 0.25f;
  // How far the object's content reaches below its own position, in world units.
  float extentBelow = 0;

  void Awake() override { Apply(); }
  void Update() override;
  // Places the object now; false without a main camera.
  bool Apply();

 private:
  Rect lastSafeArea_{};
  Vec2 lastScreen_{};
  float lastCameraSize_ = 0, restCameraY_ = 0;
  bool applied_ = false;
};

}  // namespace qs
