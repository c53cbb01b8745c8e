#pragma once
// Game time. One clock for the whole world: the loop feeds it either the real
// elapsed time or a fixed step (headless runs), and time scale applies to the
// scaled values only.

#include <cstdint>

namespace qs {

// Timed waits, tween delays, durations, loops and sequence intervals end once
// they are within this of their length: a length that is a whole number of
// frames (0.15 s at 1/60 s is 9) takes exactly those frames, although the sum
// of the float frame steps falls a hair short of it.
inline constexpr float kTimeTolerance = 1e-5f;

class Time {
 public:
  // Advances one frame by a raw (unscaled) delta, clamped to maxDelta so a
  // stall (debugger, window drag) does not make everything jump. A delta
  // that is not a number or infinite counts as 0, with a warning when such
  // deltas begin: one bad step must not stop the clock for good.
  void Advance(float unscaledDelta);

  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double TimeSinceStart() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Convenience float views, as most game code uses.
  float time() const { return float(time_); }
  float unscaledTime() const { return float(unscaledTime_); }
  float TimeScale() const { return timeScale_; }
  // Negative counts as 0; a scale that is not a finite number is refused
  // with a warning (the scale stays what it was).
  void SetTimeScale(float s);
  int64_t FrameCount() const { return frameCount_; }

  float MaxDelta() const { return maxDelta_; }
  // Refused with a warning unless finite and > 0.
  void SetMaxDelta(float d);
  // A fixed step (> 0) replaces the real delta given to Advance; one that is
  // not a finite number is refused with a warning.
  void SetFixedStep(float dt);
  float FixedStep() const { return fixedStep_; }

  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  float timeScale_ = 1;
  float maxDelta_ = 1.0f / 3.0f;
  float fixedStep_ = 0;
  int64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
  bool lastDeltaBad_ = false;
};

}  // namespace qs
