#include "engine/backend/sdl/MusicMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qs {
namespace {
bool Valid(int ch) { return ch >= 0 && ch < MusicMixer::kChannels; }
}  // namespace

void MusicMixer::Start(int ch, std::unique_ptr<MusicStream> stream, const std::string& clip, float volume,
                       bool loop, int64_t fromFrame) {
  if (!Valid(ch)) return;
  // Seeking reads the file: done before the audio thread can see the stream.
  if (stream && fromFrame > 0 && !stream->Seek(fromFrame)) fromFrame = 0;
  std::unique_ptr<MusicStream> old;
  {
    std::lock_guard lock(mutex_);
    Channel& c = channels_[ch];
    old = std::move(c.stream);
    c.stream = std::move(stream);
    c.clip = clip;
    c.volume = c.applied = std::clamp(volume, 0.0f, 1.0f);
    c.loop = loop;
    c.playing = c.stream != nullptr;
    c.frames = std::max<int64_t>(0, fromFrame);
  }
  // `old` closes here, outside the lock.
}

void MusicMixer::Stop(int ch) {
  if (!Valid(ch)) return;
  std::unique_ptr<MusicStream> old;
  {
    std::lock_guard lock(mutex_);
    old = std::move(channels_[ch].stream);
    channels_[ch].playing = false;
    channels_[ch].frames = 0;
  }
}

void MusicMixer::StopAll() {
  for (int ch = 0; ch < kChannels; ++ch) Stop(ch);
}

void MusicMixer::SetVolume(int ch, float v) {
  if (!Valid(ch)) return;
  std::lock_guard lock(mutex_);
  channels_[ch].volume = std::clamp(v, 0.0f, 1.0f);
}

float MusicMixer::Volume(int ch) const {
  if (!Valid(ch)) return 0;
  std::lock_guard lock(mutex_);
  return channels_[ch].volume;
}

bool MusicMixer::Playing(int ch) const {
  if (!Valid(ch)) return false;
  std::lock_guard lock(mutex_);
  return channels_[ch].playing;
}

double MusicMixer::Position(int ch) const {
  if (!Valid(ch)) return 0;
  std::lock_guard lock(mutex_);
  return channels_[ch].playing ? double(channels_[ch].frames) / kMixRate : 0.0;
}

std::string MusicMixer::Clip(int ch) const {
  if (!Valid(ch)) return {};
  std::lock_guard lock(mutex_);
  return channels_[ch].playing ? channels_[ch].clip : std::string();
}

void MusicMixer::Hook(void* self, Uint8* stream, int bytes) {
  auto* m = static_cast<MusicMixer*>(self);
  const int frames = bytes / int(kMixChannels * sizeof(int16_t));
  m->sum_.assign(size_t(frames) * kMixChannels, 0.0f);
  m->MixInto(m->sum_.data(), frames);
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (size_t i = 0; i < m->sum_.size(); ++i)
    out[i] = int16_t(std::clamp(std::lround(m->sum_[i] * 32768.0f), -32768L, 32767L));
}

void MusicMixer::MixInto(float* sum, int frames) {
  std::lock_guard lock(mutex_);
  const size_t samples = size_t(frames) * kMixChannels;
  if (scratch_.size() < samples) scratch_.resize(samples);  // once: the buffer size does not change
  const bool muted = muted_.load();
  for (Channel& c : channels_) {
    if (!c.playing || !c.stream) continue;
    int done = 0;
    while (done < frames) {
      const int n = c.stream->Read(scratch_.data() + size_t(done) * kMixChannels, frames - done);
      done += n;
      c.frames += n;
      if (done < frames) {
        if (!c.loop || !c.stream->Rewind() || (n == 0 && c.frames == 0)) {
          c.playing = false;
          break;
        }
        c.frames = 0;
      }
    }
    // Glide from the last buffer's volume to the wanted one over this buffer.
    const float from = c.applied, to = muted ? 0.0f : c.volume;
    for (int f = 0; f < done; ++f) {
      const float g = (from + (to - from) * float(f + 1) / float(frames)) / 32768.0f;
      for (int k = 0; k < kMixChannels; ++k) {
        const size_t i = size_t(f) * kMixChannels + size_t(k);
        sum[i] += float(scratch_[i]) * g;
      }
    }
    c.applied = to;
  }
}

}  // namespace qs
