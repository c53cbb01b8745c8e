#include "engine/audio/HandOverAudioDevice.h"

#include "engine/core/Log.h"

namespace qs {

HandOverAudioDevice::HandOverAudioDevice(std::filesystem::path assetsFolder,
                                         NullAudioDevice::Clock standInClock)
    : AudioDevice(assetsFolder),
      standIn_(std::make_unique<NullAudioDevice>(std::move(assetsFolder), std::move(standInClock))) {}

HandOverAudioDevice::~HandOverAudioDevice() {
  // The helper may be inside the sound system's start-up, which nothing can
  // cut short: wait for it, then what it opened closes with this device.
  if (helper_.joinable()) helper_.join();
}

void HandOverAudioDevice::StartOpening(Opener open) {
  if (helper_.joinable() || done_.load()) return;
  helper_ = std::thread([this, open = std::move(open)] { Open(open); });
}

// The helper thread: opens the device, then loads the data of every clip the
// game has asked for so far, so the hand-over has little left to do.
void HandOverAudioDevice::Open(const Opener& open) {
  std::string why;
  std::unique_ptr<AudioDevice> device = open(why);
  std::vector<Loaded> loaded;
  if (device) {
    for (size_t next = 0;; ++next) {
      Wanted w;
      {
        std::lock_guard lock(mutex_);
        if (next >= wanted_.size()) break;
        w = wanted_[next];
      }
      const AudioClip clip(w.path);  // the device keys its data by path
      Loaded l;
      l.length = LoadDataInto(*device, clip, w.file, l.error);
      loaded.push_back(std::move(l));
    }
  }
  opened_ = std::move(device);
  whyNot_ = std::move(why);
  loaded_ = std::move(loaded);
  done_.store(true, std::memory_order_release);
}

bool HandOverAudioDevice::Poll() {
  if (!helper_.joinable() || !done_.load(std::memory_order_acquire)) return false;
  helper_.join();
  HandOver();
  return real_ != nullptr;
}

bool HandOverAudioDevice::WaitAndPoll() {
  if (!helper_.joinable()) return false;
  helper_.join();
  HandOver();
  return real_ != nullptr;
}

void HandOverAudioDevice::HandOver() {
  std::vector<Wanted> wanted;
  {
    std::lock_guard lock(mutex_);
    wanted.swap(wanted_);
  }
  std::vector<Sounding> sounding;
  sounding.swap(sounding_);
  Track tracks[kMusicChannels];
  for (int ch = 0; ch < kMusicChannels; ++ch) tracks[ch] = std::move(tracks_[ch]);
  if (!opened_) {
    noDevice_ = true;
    Log::Warning("[Audio] No sound device (" + whyNot_ + "); sounds are recorded, not played");
    return;
  }
  AudioDevice& real = *opened_;
  // Clips: the helper's results first, then what was asked for after it finished.
  for (size_t i = 0; i < wanted.size(); ++i) {
    Loaded l;
    if (i < loaded_.size()) {
      l = std::move(loaded_[i]);
    } else {
      l.length = LoadDataInto(real, AudioClip(wanted[i].path), wanted[i].file, l.error);
    }
    AudioClipPtr clip = Load(wanted[i].path);  // the game's handle, already made
    if (l.length) {
      clip->MarkLoaded(*l.length);
    } else {
      clip->MarkFailed();
      Log::Warning("[Audio] Could not load " + wanted[i].path + ": " + l.error);
    }
  }
  loaded_.clear();
  const NullAudioDevice& standIn = *standIn_;
  // Mute and volumes before anything starts, so nothing sounds at the wrong level.
  real.SetMuted(standIn.Muted());
  for (int ch = 0; ch < kMusicChannels; ++ch) real.SetMusicVolume(ch, standIn.MusicVolume(ch));
  for (int ch = 0; ch < kMusicChannels; ++ch) {
    if (!standIn.IsMusicPlaying(ch) || !tracks[ch].clip || !tracks[ch].clip->loaded()) continue;
    real.PlayMusic(ch, *tracks[ch].clip, standIn.MusicVolume(ch), tracks[ch].loop, standIn.MusicPosition(ch));
  }
  const double now = standIn.Now();
  for (const Sounding& s : sounding)
    if (s.clip->loaded() && s.start + double(s.clip->length()) > now) real.PlayOneShot(*s.clip, s.volume);
  real_ = std::move(opened_);
  standIn_.reset();
}

std::optional<float> HandOverAudioDevice::LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                                   std::string& error) {
  if (real_) return LoadDataInto(*real_, clip, file, error);
  std::optional<float> length = LoadDataInto(*standIn_, clip, file, error);
  if (length && !noDevice_) {
    std::lock_guard lock(mutex_);
    wanted_.push_back({clip.path(), file});
  }
  return length;
}

void HandOverAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  if (real_) {
    real_->PlayOneShot(clip, volume);
    return;
  }
  standIn_->PlayOneShot(clip, volume);
  if (noDevice_ || !clip.loaded()) return;
  const double now = standIn_->Now();
  std::erase_if(sounding_, [now](const Sounding& s) { return s.start + double(s.clip->length()) <= now; });
  sounding_.push_back({Load(clip.path()), volume, now});
}

void HandOverAudioDevice::PlayMusic(int channel, const AudioClip& clip, float volume, bool loop,
                                    double fromSeconds) {
  if (real_) {
    real_->PlayMusic(channel, clip, volume, loop, fromSeconds);
    return;
  }
  standIn_->PlayMusic(channel, clip, volume, loop, fromSeconds);
  if (ValidChannel(channel) && !noDevice_)
    tracks_[channel] = {clip.loaded() ? Load(clip.path()) : nullptr, loop};
}

}  // namespace qs
