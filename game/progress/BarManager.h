#pragma once
// The segmented progress bar. Every point fills the next segment by growing
// its outline until the outline covers the whole rectangle; the point that
// fills the last segment starts the level-up: the board pauses, a wave runs
// over the segments, the letter supply grows and the player picks a locked
// tile to activate while the bar pulses. The bar empties when the board ends
// the pause.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace qs {
class RoundedRect;
}

namespace qs::game {

class GameManager;

class BarManager : public Component {
 public:
  static constexpr const char* PULSE_LOOP_ID = "BarPulseLoop";
  static constexpr const char* WAVE_ID = "BarWave";

  const char* TypeName() const override { return "BarManager"; }
  void ReadFields(FieldReader& f);

  // --- configuration ---
  Ref<GameObject> segmentsRoot;  // the bar's own object when not set
  Ref<GameObject> dotTarget;
  float fillDur = 0.25f;
  Ease fillEase = Ease::Linear;
  float bounceDur = 0.2f;
  float bounceScale = 1.15f;
  Ease bounceEase = Ease::OutBack;
  float pulseDur = 0.18f;
  float pulseScale = 1.08f;
  Ease pulseEase = Ease::OutQuad;
  float clearDur = 0.2f;
  Ease clearEase = Ease::InQuad;

  // Fixed look of the full-bar wave.
  const float waveSegmentDur = 0.22f;
  const float waveSegmentScale = 1.17f;
  const Ease waveSegmentEase = Ease::InOutSine;
  const float waveDelay = 0.015f;

  // --- run-time ---
  std::vector<Ref<RoundedRect>> segments;  // in fill order
  Ref<GameManager> gameManager;
  float startThickness = 0;
  float fullThickness = 0;
  int nextFillIndex = 0;  // equals the segment count when the bar is full
  bool clearPending = false;

  int SegmentCount() const { return int(segments.size()); }
  int CurrentFill() const { return nextFillIndex; }
  bool IsClearPending() const { return clearPending; }

  void AddPoints(int pts);
  // Centre of segment i, i clamped to the segments there are.
  Vec3 GetSegmentCenterWS(int i) const;
  Vec3 GetDotTargetWorldPos() const;
  void StartPulseLoop();
  void StopPulseLoop();
  void ClearIfPending();
  void RestoreFill(int fillIndex, bool pending);
  void ResetFill();
  // Animates back to empty for a restart; true when something visibly changes.
  bool AnimateFillResetForRestart(float duration, Ease ease);
  void FadeOutAllSegments(float duration);

  void CollectAndSortSegments();
  void ResetAllSegments(bool immediate);

  void Awake() override;

 private:
  void FillCurrentSegment();
  void PlayFullBarWaveAnimation(std::function<void()> onComplete);
  void OnLevelUpWaveDone();
  GameObject* Root() const;
};

// Registers BarManager with the scene loader.
void RegisterBarManager();

}  // namespace qs::game
