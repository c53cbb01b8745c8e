#include "game/board/ActivationIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/board/Tile.h"

namespace qs::game {

void ActivationIndicator::ReadFields(FieldReader& f) {
  f.ComponentRefs("rectangles", rectangles);
  f("amplitude", amplitude)("speed", speed)("pulseMinSize", pulseMinSize)("pulseMaxSize", pulseMaxSize)(
      "pulseDuration", pulseDuration)("soundFullCycles", soundFullCycles)("soundFadeCycles", soundFadeCycles)(
      "highlightMarkColor", highlightMarkColor)("highlightRingColor", highlightRingColor);
}

qs::Cell ActivationIndicator::Cell() const { return CellUnder(gameObject()); }

void ActivationIndicator::Awake() {
  startRot = gameObject().LocalEulerAngles();
  ResetPulseVisuals();
  // Room for the highlight's lists now, while the indicator is made, rather
  // than in the frame its pulse starts.
  gameObject().GetComponentsInChildren(highlightRects_, true);
  restColors_.reserve(highlightRects_.size());
  highlightRects_.clear();
}

void ActivationIndicator::OnEnable() {
  if (!isActivated_) ResetPulseVisuals();
}

void ActivationIndicator::Update() {
  if (!wobble || isActivated_) return;
  // Everyone swings on the same clock, so all indicators move in step.
  const float t = world().time().time();
  gameObject().SetLocalEulerAngles({0, 0, amplitude * std::sin(t * speed)});
}

void ActivationIndicator::OnDisable() {
  pulseT.Kill();
  pulseT = {};
  SetHighlight(false);
  world().tweens().KillTarget(&gameObject());
  wobble = false;
  gameObject().SetLocalEulerAngles(startRot);
  if (!isActivated_) ResetPulseVisuals();
}

void ActivationIndicator::SetRectSize(float s) {
  for (auto& r : rectangles)
    if (RoundedRect* rr = r.get()) {
      rr->width = s;
      rr->height = s;
    }
}

void ActivationIndicator::ResetPulseVisuals() { SetRectSize(pulseMinSize); }

void ActivationIndicator::SetWobble(bool on) {
  if (on && !isActivated_) {
    wobble = true;
    return;
  }
  wobble = false;
  gameObject().SetLocalEulerAngles(startRot);
}

void ActivationIndicator::SetHighlight(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  if (!on) {
    for (auto& [r, c] : restColors_)
      if (RoundedRect* rr = r.get()) rr->color = c;
    restColors_.clear();
    return;
  }
  restColors_.clear();
  gameObject().GetComponentsInChildren(highlightRects_, true);
  for (RoundedRect* rr : highlightRects_) {
    restColors_.emplace_back(rr->RefTo<RoundedRect>(), rr->color);
    const bool mark =
        std::any_of(rectangles.begin(), rectangles.end(), [rr](auto& m) { return m.get() == rr; });
    rr->color = (mark ? highlightMarkColor : highlightRingColor).WithAlpha(rr->color.a);
  }
  highlightRects_.clear();
}

void ActivationIndicator::SetPulse(bool on) {
  SetHighlight(on);
  if (!on) {
    pulseT.Kill();
    pulseT = {};
    ResetPulseVisuals();
    return;
  }
  if (pulseT.IsActive()) return;
  ResetPulseVisuals();
  pulseStepCount = 0;
  ActivationIndicator* self = this;
  pulseT = world()
               .tweens()
               .FromTo(
                   pulseMinSize, pulseMaxSize, [self](float v) { self->SetRectSize(v); }, pulseDuration)
               .SetEase(Ease::InOutSine)
               .SetLoops(-1, LoopType::Yoyo)
               .SetTarget(this, Life())
               .OnStepComplete([self] { self->OnPulseStep(); });
}

void ActivationIndicator::OnPulseStep() {
  const int s = ++pulseStepCount;
  const int full = 2 * soundFullCycles, fade = 2 * soundFadeCycles;
  if (s > full + fade) return;
  const float vol = s <= full ? 1.0f : 1.0f - std::min(1.0f, float(s - full) / float(std::max(fade, 1)));
  const bool odd = (pulseT.CompletedLoops() % 2) == 1;
  SoundManager::Play(odd ? SfxID::IndicatorPulseDown : SfxID::IndicatorPulseUp, vol);
}

void ActivationIndicator::Activate() {
  if (isActivated_) return;
  isActivated_ = true;
  wobble = false;
  gameObject().SetLocalEulerAngles(startRot);
  if (GameManager* gm = GameManager::Instance()) gm->HandleIndicatorActivation(*this);
  world().Destroy(&gameObject());
}

}  // namespace qs::game
