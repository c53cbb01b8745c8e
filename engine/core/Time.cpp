#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace qs {

void Time::Advance(float unscaledDelta) {
  float dt = fixedStep_ > 0 ? fixedStep_ : unscaledDelta;
  const bool bad = !std::isfinite(dt);
  if (bad) {
    if (!lastDeltaBad_) Log::Warning("[Time] a frame step of " + std::to_string(dt) + " s counts as 0");
    dt = 0;
  }
  lastDeltaBad_ = bad;
  dt = std::clamp(dt, 0.0f, maxDelta_);
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::SetTimeScale(float s) {
  if (!std::isfinite(s)) {
    Log::Warning("[Time] time scale " + std::to_string(s) + " refused; it stays " +
                 std::to_string(timeScale_));
    return;
  }
  timeScale_ = s < 0 ? 0 : s;
}

void Time::SetMaxDelta(float d) {
  if (!std::isfinite(d) || !(d > 0)) {
    Log::Warning("[Time] longest frame step " + std::to_string(d) + " refused; it stays " +
                 std::to_string(maxDelta_));
    return;
  }
  maxDelta_ = d;
}

void Time::SetFixedStep(float dt) {
  if (!std::isfinite(dt)) {
    Log::Warning("[Time] fixed step " + std::to_string(dt) + " refused; it stays " +
                 std::to_string(fixedStep_));
    return;
  }
  fixedStep_ = dt;
}

}  // namespace qs
