#pragma once
// Marks a locked cell that the player may unlock. In activation mode it
// wobbles and pulses (with fading step sounds) until a press activates it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Grid.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace qs {
class RoundedRect;
}

namespace qs::game {

class ActivationIndicator : public Component {
 public:
  const char* TypeName() const override { return "ActivationIndicator"; }
  void ReadFields(FieldReader& f);

  std::vector<Ref<RoundedRect>> rectangles;
  float amplitude = 12;  // degrees
  float speed = 5;       // radians per second
  float pulseMinSize = 0.24f;
  float pulseMaxSize = 0.36f;
  float pulseDuration = 0.4f;  // one half cycle
  int soundFullCycles = 2;
  int soundFadeCycles = 2;
  // While the marker pulses it must stand out from the board at a glance: the
  // pulsing marks take the bar's reward yellow, the rest of the marker (its
  // ring) the bar's teal. Their own colours come back when the pulse stops.
  Color highlightMarkColor{1.0f, 0.902f, 0.42f, 1};
  Color highlightRingColor{0.373f, 0.816f, 0.753f, 1};

  bool IsActivated() const { return isActivated_; }
  qs::Cell Cell() const;
  bool Wobbling() const { return wobble; }
  int PulseStepCount() const { return pulseStepCount; }
  const Tween& PulseTween() const { return pulseT; }

  void SetWobble(bool on);
  void SetPulse(bool on);
  void Activate();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void ResetPulseVisuals();
  void SetRectSize(float s);
  void SetHighlight(bool on);
  void OnPulseStep();

  bool wobble = false;
  Tween pulseT;
  Vec3 startRot{0, 0, 0};
  int pulseStepCount = 0;
  bool isActivated_ = false;
  bool highlighted_ = false;
  std::vector<std::pair<Ref<RoundedRect>, Color>> restColors_;
  std::vector<RoundedRect*> highlightRects_;  // working list, kept for its memory
};

}  // namespace qs::game
