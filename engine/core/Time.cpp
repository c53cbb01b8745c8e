#include "engine/core/Time.h"

#include <algorithm>

namespace qs {

void Time::Advance(float unscaledDelta) {
  float dt = fixedStep_ > 0 ? fixedStep_ : unscaledDelta;
  dt = std::clamp(dt, 0.0f, maxDelta_);
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace qs
