#pragma once
// A click effect for a screen button: a quick zoom in and out, or a full turn
// about z, with the letter-place sound. Every tween it starts carries the
// component as its id, so a new click restarts the effect cleanly and
// disabling the component stops it. An optional delay keeps the button from
// being clicked again while the effect plays.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace qs {
class Button;
}

namespace qs::game {

class UIButtonTweenEffects : public Component {
 public:
  const char* TypeName() const override { return "UIButtonTweenEffects"; }
  enum class EffectType { ZoomInOut = 0, Rotate360Z = 1 };

  EffectType effectType = EffectType::ZoomInOut;
  Ref<GameObject> target;  // none: this object
  float zoomMultiplier = 1.1f;
  float zoomDuration = 0.15f;  // in and out together
  Ease zoomEase = Ease::OutQuad;
  float rotateDuration = 0.25f;
  Ease rotateEase = Ease::OutQuad;
  float interactableDelay = 0;

  // The id every tween of this component carries.
  const std::string& TweenId() const { return tweenId_; }

  void Awake() override { Initialize(); }
  void OnEnable() override;
  void OnDisable() override;

  void OnClickPlay() { PlayEffect(effectType); }
  void OnClickZoom() { PlayEffect(EffectType::ZoomInOut); }
  void OnClickRotate() { PlayEffect(EffectType::Rotate360Z); }
  void PlayEffect(EffectType type);

  Vec3 BaseScale() const { return baseScale_; }
  Tween LastTween() const { return lastTween_; }

 private:
  void Initialize();
  Button* button_ = nullptr;
  Vec3 baseScale_{1, 1, 1};
  bool initialized_ = false;
  bool lockedByDelay_ = false;
  int listener_ = 0;
  Tween lastTween_;
  std::string tweenId_;
};

}  // namespace qs::game
