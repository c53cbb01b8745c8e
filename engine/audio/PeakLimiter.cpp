#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qs {

PeakLimiter::PeakLimiter() : PeakLimiter(Settings{}) {}

PeakLimiter::PeakLimiter(const Settings& s)
    : channels_(std::max(1, s.channels)),
      window_(std::max(1, int(std::lround(double(s.lookaheadSeconds) * s.sampleRate)))),
      ceiling_(std::pow(10.0f, s.ceilingDb / 20.0f)),
      release_(s.releaseSeconds > 0 ? std::exp(-1.0f / (s.releaseSeconds * float(s.sampleRate))) : 0.0f),
      delay_(size_t(window_) * size_t(channels_), 0.0f),
      queue_(size_t(window_), Candidate{1.0f, 0}),
      held_(size_t(window_), 1.0f),
      heldSum_(double(window_)) {}

float PeakLimiter::DeepestReductionDb() const { return 20.0f * std::log10(deepest_); }

void PeakLimiter::Process(float* samples, int frames) {
  const size_t ch = size_t(channels_);
  for (int f = 0; f < frames; ++f) {
    float* frame = samples + size_t(f) * ch;
    float peak = 0;
    for (size_t k = 0; k < ch; ++k) peak = std::max(peak, std::fabs(frame[k]));
    const float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // Down at once, back up slowly.
    envelope_ = std::min(wanted, 1.0f - (1.0f - envelope_) * release_);
    const size_t at = size_t(pos_);
    // The front leaves once it is older than the window; candidates no
    // smaller than the new value can never be the minimum again.
    if (count_ > 0 && queue_[size_t(front_)].frame <= frame_ - window_) {
      front_ = (front_ + 1) % window_;
      --count_;
    }
    while (count_ > 0 && queue_[size_t((front_ + count_ - 1) % window_)].value >= envelope_) --count_;
    queue_[size_t((front_ + count_) % window_)] = Candidate{envelope_, frame_};
    ++count_;
    ++frame_;
    const float held = queue_[size_t(front_)].value;
    heldSum_ += double(held) - double(held_[at]);
    held_[at] = held;
    std::copy(frame, frame + ch, delay_.begin() + long(at * ch));
    pos_ = (pos_ + 1) % window_;
    // The summed gains drift by rounding over millions of frames: recount once a window.
    if (pos_ == 0) heldSum_ = std::accumulate(held_.begin(), held_.end(), 0.0);
    const float gain = std::min(1.0f, float(heldSum_ / double(window_)));
    deepest_ = std::min(deepest_, gain);
    // The oldest frame in the window leaves now (the newest when the window is one frame).
    const float* out = delay_.data() + size_t(pos_) * ch;
    for (size_t k = 0; k < ch; ++k) frame[k] = std::clamp(out[k] * gain, -ceiling_, ceiling_);
  }
}

}  // namespace qs
