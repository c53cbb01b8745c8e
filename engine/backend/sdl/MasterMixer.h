#pragma once
// The game's whole output, mixed on the audio thread through the mixer's
// music hook: the effects (up to sixteen at once; the oldest is cut for a new
// one) and the two music channels are summed in floating point, then the
// master limiter keeps the stream at or under -1 dBFS. SDL_mixer's own
// channels are not used: they sum into 16 bits and clip before any hook could
// turn the sum down. The desktop and the browser build play through this.

#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/PeakLimiter.h"
#include "engine/backend/sdl/MusicMixer.h"

namespace qs {

class MasterMixer {
 public:
  static constexpr int kEffectVoices = 16;

  MusicMixer& Music() { return music_; }
  const MusicMixer& Music() const { return music_; }

  // Plays `frames` frames of 16-bit stereo once, at `volume` (0 to 1). The
  // samples must stay alive while they may play (until StopEffects, or the
  // hook is removed).
  void PlayEffect(const int16_t* samples, int64_t frames, float volume);
  void StopEffects();
  int EffectsPlaying() const;
  void SetMuted(bool muted);

  // The mixer's music hook (audio thread): fills `bytes` of 16-bit stereo.
  static void Hook(void* self, Uint8* stream, int bytes);
  void Mix(int16_t* out, int frames);
  // The deepest the limiter has had to turn the output down, in dB.
  float DeepestReductionDb() const { return limiter_.DeepestReductionDb(); }

 private:
  struct Voice {
    const int16_t* samples = nullptr;
    int64_t frames = 0, pos = 0;
    float volume = 0;
    uint64_t order = 0;  // when it started, to find the oldest
  };
  MusicMixer music_;
  mutable std::mutex mutex_;  // the voices; the music has its own
  std::array<Voice, kEffectVoices> voices_{};
  uint64_t started_ = 0;
  std::atomic<bool> muted_{false};
  PeakLimiter limiter_;  // audio thread only
  std::vector<float> sum_;
};

}  // namespace qs
