#pragma once
// A debugging aid: a key switches some layers of this object's camera off and on.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace qs {
class Camera;
}

namespace qs::game {

class CameraCullingToggle : public Component {
 public:
  const char* TypeName() const override { return "CameraCullingToggle"; }
  uint32_t layerToToggle = 0;  // a mask, one bit per layer
  std::string hotkey = "T";    // the platform's key name

  void Awake() override;
  void Update() override;
  // Removes the layers when the camera draws any of them, otherwise adds them.
  void Toggle();

 private:
  Camera* cam_ = nullptr;
};

// Makes this object's camera draw the overlay layer while the game runs.
// Our scenes are edited as text, so there is no edit mode that hides it.
class CameraOverlayKeeper : public Component {
 public:
  const char* TypeName() const override { return "CameraOverlayKeeper"; }
  int overlayLayer = 5;  // our scenes give layers numbers, not names
  void OnEnable() override;
};

}  // namespace qs::game
