#include "game/components/UIButtonTweenEffects.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"

namespace qs::game {

void UIButtonTweenEffects::Initialize() {
  if (initialized_) return;
  button_ = gameObject().GetComponent<Button>();
  if (!target) target = gameObject().GetRef();
  baseScale_ = target->LocalScale();
  // The component itself is the id: unique per live component and readable in a dump.
  char id[48];
  std::snprintf(id, sizeof id, "UIButtonTweenEffects_%d", gameObject().InstanceId());
  tweenId_ = id;
  initialized_ = true;
}

void UIButtonTweenEffects::OnEnable() {
  Initialize();
  if (button_ && !listener_) listener_ = button_->onClick.AddListener([this] { OnClickPlay(); });
}

void UIButtonTweenEffects::OnDisable() {
  if (button_ && listener_) button_->onClick.RemoveListener(listener_);
  listener_ = 0;
  world().tweens().Kill(tweenId_);
  // Killing the delayed call must not leave the button locked for good.
  if (lockedByDelay_ && button_) button_->interactable = true;
  lockedByDelay_ = false;
}

void UIButtonTweenEffects::PlayEffect(EffectType type) {
  Initialize();
  SoundManager::Play(SfxID::LetterPlace);
  TweenManager& tw = world().tweens();
  tw.Kill(tweenId_);
  GameObject* t = target.get();
  if (!t) return;
  if (type == EffectType::Rotate360Z) {
    // A further full turn from wherever it stands, not the shortest way back.
    const Vec3 from = t->LocalEulerAngles();
    GameObject* o = t;
    lastTween_ = tween::Bind(tw.FromTo(
                                 from.z, from.z + 360.0f,
                                 [o, from](float z) {
                                   o->SetLocalEulerAngles({from.x, from.y, z});
                                 },
                                 rotateDuration),
                             *t)
                     .SetEase(rotateEase)
                     .SetId(tweenId_);
  } else {
    t->SetLocalScale(baseScale_);
    const float half = std::max(0.0001f, zoomDuration / 2);
    Sequence s = tw.NewSequence();
    s.Append(tween::Scale(tw, *t, baseScale_ * zoomMultiplier, half).SetEase(zoomEase).SetId(tweenId_))
        .Append(tween::Scale(tw, *t, baseScale_, half).SetEase(zoomEase).SetId(tweenId_))
        .SetId(tweenId_)
        .SetTarget(t, t->Life());
    lastTween_ = s;
  }
  if (interactableDelay > 0 && button_) {
    button_->interactable = false;
    lockedByDelay_ = true;
    Button* b = button_;
    tw.DelayedCall(interactableDelay,
                   [this, b] {
                     b->interactable = true;
                     lockedByDelay_ = false;
                   })
        .SetUpdate(true)
        .SetId(tweenId_)
        .SetTarget(b, Life());
  }
}

}  // namespace qs::game
