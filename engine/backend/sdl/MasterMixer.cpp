#include "engine/backend/sdl/MasterMixer.h"

#include <algorithm>
#include <cmath>

namespace qs {

void MasterMixer::PlayEffect(const int16_t* samples, int64_t frames, float volume) {
  if (!samples || frames <= 0) return;
  std::lock_guard lock(mutex_);
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.samples) {
      slot = &v;
      break;
    }
  if (!slot)
    slot = &*std::min_element(voices_.begin(), voices_.end(),
                              [](const Voice& a, const Voice& b) { return a.order < b.order; });
  *slot = Voice{samples, frames, 0, std::clamp(volume, 0.0f, 1.0f), ++started_};
}

void MasterMixer::StopEffects() {
  std::lock_guard lock(mutex_);
  voices_.fill(Voice{});
}

int MasterMixer::EffectsPlaying() const {
  std::lock_guard lock(mutex_);
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; }));
}

void MasterMixer::SetMuted(bool muted) {
  muted_ = muted;
  music_.SetMuted(muted);
}

void MasterMixer::Hook(void* self, Uint8* stream, int bytes) {
  static_cast<MasterMixer*>(self)->Mix(reinterpret_cast<int16_t*>(stream),
                                       bytes / int(kMixChannels * sizeof(int16_t)));
}

void MasterMixer::Mix(int16_t* out, int frames) {
  const size_t samples = size_t(frames) * kMixChannels;
  sum_.assign(samples, 0.0f);  // reserved once: the buffer size does not change
  music_.MixInto(sum_.data(), frames);
  {
    std::lock_guard lock(mutex_);
    const bool muted = muted_.load();
    for (Voice& v : voices_) {
      if (!v.samples) continue;
      const int64_t n = std::min<int64_t>(frames, v.frames - v.pos);
      // A muted effect still runs its course silently, as the music does.
      if (!muted) {
        const float g = v.volume / 32768.0f;
        const int16_t* in = v.samples + v.pos * kMixChannels;
        for (size_t i = 0; i < size_t(n) * kMixChannels; ++i) sum_[i] += float(in[i]) * g;
      }
      v.pos += n;
      if (v.pos >= v.frames) v = Voice{};
    }
  }
  limiter_.Process(sum_.data(), frames);
  // Toward zero, so a sample at the ceiling never rounds up past it.
  for (size_t i = 0; i < samples; ++i) out[i] = int16_t(std::clamp(sum_[i] * 32768.0f, -32768.0f, 32767.0f));
}

}  // namespace qs
