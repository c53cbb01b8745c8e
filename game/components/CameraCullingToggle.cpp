#include "game/components/CameraCullingToggle.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qs::game {

void CameraCullingToggle::Awake() { cam_ = gameObject().GetComponent<Camera>(); }

void CameraCullingToggle::Update() {
  if (world().input().KeyPressed(hotkey)) Toggle();
}

void CameraCullingToggle::Toggle() {
  if (!cam_) return;
  if (cam_->cullingMask & layerToToggle)
    cam_->cullingMask &= ~layerToToggle;
  else
    cam_->cullingMask |= layerToToggle;
}

void CameraOverlayKeeper::OnEnable() {
  auto* cam = gameObject().GetComponent<Camera>();
  if (!cam || overlayLayer < 0 || overlayLayer > 31) return;
  cam->cullingMask |= 1u << overlayLayer;
}

}  // namespace qs::game
