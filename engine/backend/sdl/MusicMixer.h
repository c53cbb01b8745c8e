#pragma once
// The two music channels, mixed on the audio thread through the mixer's
// music hook (the mixer itself plays one music stream only). Volume changes
// glide across one audio buffer, so a crossfade stepped every frame has no
// zipper noise. The game thread and the audio thread meet under one mutex;
// streams are opened and closed outside it.

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/sdl/MusicStream.h"

namespace qs {

class MusicMixer {
 public:
  static constexpr int kChannels = 2;

  // Plays the stream from `fromFrame` on (its position counts from there).
  void Start(int channel, std::unique_ptr<MusicStream> stream, const std::string& clip, float volume,
             bool loop, int64_t fromFrame = 0);
  void Stop(int channel);
  void StopAll();
  void SetVolume(int channel, float volume);
  float Volume(int channel) const;
  bool Playing(int channel) const;
  double Position(int channel) const;
  std::string Clip(int channel) const;
  void SetMuted(bool muted) { muted_ = muted; }

  // Fills `bytes` of 16-bit stereo with the music alone, clipped at full
  // scale (audio thread). The game's output goes through MasterMixer instead.
  static void Hook(void* self, Uint8* stream, int bytes);
  // Adds `frames` of music to `sum` (interleaved stereo, full scale 1.0).
  void MixInto(float* sum, int frames);

 private:
  struct Channel {
    std::unique_ptr<MusicStream> stream;
    std::string clip;
    float volume = 1;   // wanted
    float applied = 1;  // reached at the end of the last buffer
    bool loop = false;
    bool playing = false;
    int64_t frames = 0;  // since the start or the last loop
  };
  mutable std::mutex mutex_;
  Channel channels_[kChannels];
  std::vector<int16_t> scratch_;
  std::vector<float> sum_;  // for Hook
  std::atomic<bool> muted_{false};
};

}  // namespace qs
