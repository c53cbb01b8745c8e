#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qs {

NullAudioDevice::NullAudioDevice(std::filesystem::path assetsFolder, Clock clock)
    : AudioDevice(std::move(assetsFolder)), clock_(std::move(clock)) {}

double NullAudioDevice::Now() const {
  if (clock_) return clock_();
  World* w = World::Current();
  return w ? w->time().UnscaledTime() : 0.0;
}

std::optional<float> NullAudioDevice::LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                               std::string& error) {
  // The name the event log will carry is kept now, with the clip, rather
  // than on its first play in the middle of a frame.
  Intern(clip.name());
  auto info = ProbeAudioFile(file, error);
  if (!info) return std::nullopt;
  if (!info->problem.empty())
    Log::Once(LogLevel::Warning, "clip-problem:" + file.string(),
              "[Audio] " + file.string() + ": " + info->problem);
  return float(info->lengthSeconds);
}

std::string_view NullAudioDevice::Intern(const std::string& name) {
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.insert(name).first;
  return *it;
}

void NullAudioDevice::Record(AudioEvent e) {
  if (events_.capacity() < kMaxEvents) events_.reserve(kMaxEvents);
  if (events_.size() >= kMaxEvents) {
    const size_t drop = kMaxEvents / 2;
    events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(drop));
    dropped_ += drop;
  }
  events_.push_back(std::move(e));
}

void NullAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  if (!clip.loaded()) return;
  Record({AudioEvent::Kind::OneShot, Intern(clip.name()), -1, Clamp01(volume), Now(), muted_});
}

void NullAudioDevice::PlayMusic(int channel, const AudioClip& clip, float volume, bool loop,
                                double fromSeconds) {
  if (!ValidChannel(channel)) return;
  Channel& c = music_[channel];
  if (!clip.loaded()) {
    c = {};
    return;
  }
  // Started `fromSeconds` in: as if it had started that long ago.
  c = {clip.name(), clip.length(), Clamp01(volume), Now() - std::max(0.0, fromSeconds), loop, true};
  Record({AudioEvent::Kind::MusicStart, Intern(clip.name()), channel, c.volume, Now(), muted_, loop});
}

void NullAudioDevice::SetMusicVolume(int channel, float volume) {
  if (ValidChannel(channel)) music_[channel].volume = Clamp01(volume);
}

float NullAudioDevice::MusicVolume(int channel) const {
  return ValidChannel(channel) ? music_[channel].volume : 0;
}

void NullAudioDevice::StopMusic(int channel) {
  if (!ValidChannel(channel) || !music_[channel].playing) return;
  Record({AudioEvent::Kind::MusicStop, Intern(music_[channel].clip), channel, music_[channel].volume, Now(),
          muted_});
  music_[channel].playing = false;
}

bool NullAudioDevice::IsMusicPlaying(int channel) const {
  if (!ValidChannel(channel)) return false;
  const Channel& c = music_[channel];
  return c.playing && (c.loop || Now() - c.start < c.length);
}

double NullAudioDevice::MusicPosition(int channel) const {
  if (!IsMusicPlaying(channel)) return 0;
  const Channel& c = music_[channel];
  const double t = Now() - c.start;
  return c.loop && c.length > 0 ? std::fmod(t, double(c.length)) : t;
}

std::string NullAudioDevice::MusicClipName(int channel) const {
  return IsMusicPlaying(channel) ? music_[channel].clip : std::string();
}

void NullAudioDevice::StopAll() {
  for (int ch = 0; ch < kMusicChannels; ++ch) StopMusic(ch);
}

std::vector<std::string> NullAudioDevice::OneShotNames() const {
  std::vector<std::string> out;
  for (const AudioEvent& e : events_)
    if (e.kind == AudioEvent::Kind::OneShot) out.emplace_back(e.clip);
  return out;
}

}  // namespace qs
