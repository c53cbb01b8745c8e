#include "game/levels/AnimatedButton.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"

namespace qs::game {

void AnimatedButton::ReadFields(FieldReader& f) {
  f("clickAnimationStrength", clickAnimationStrength)("clickAnimationDuration", clickAnimationDuration);
}

void AnimatedButton::Awake() { Rebind(); }

void AnimatedButton::Rebind() {
  Button* b = gameObject().GetComponent<Button>();
  if (!b) return;
  if (listener_) b->onClick.RemoveListener(listener_);
  _button = b->RefTo<Button>();
  Ref<AnimatedButton> self = RefTo<AnimatedButton>();
  listener_ = b->onClick.AddListener([self] {
    if (AnimatedButton* a = self.get()) a->PlayClickAnimation();
  });
}

void AnimatedButton::OnDestroy() {
  if (Button* b = _button.get(); b && listener_) b->onClick.RemoveListener(listener_);
}

void AnimatedButton::PlayClickAnimation() {
  TweenManager& tm = world().tweens();
  // A punch cut short would leave the button at a stray scale; the old one
  // finishes (back at rest) before the new one starts.
  tm.KillTarget(&gameObject(), true);
  const float s = clickAnimationStrength;
  tween::PunchScale(tm, gameObject(), {s, s, s}, clickAnimationDuration, 1, 0.5f);
}

}  // namespace qs::game
