#pragma once
// The sound device of a window that must not wait for its speakers.
// Finding and opening the system's sound device can take a tenth of a second
// or more (loading the mixer's libraries, the sound system reading its
// configuration and probing cards), and it competes with making the GL
// context for the process's locks. The first frame must not wait for it, so
// the game starts on a stand-in (a NullAudioDevice that keeps time and
// records) while a helper thread opens the real device; once it is open, the
// next Poll() hands over to it:
//
// - clips: every clip loaded so far gets its data in the real device (those
//   named before the helper finished opening are loaded on the helper, the
//   rest at the hand-over); the game's clip handles stay the same;
// - mute and both music channels' volumes are set on the real device first;
// - music playing on the stand-in goes on on the real device where the
//   stand-in's clock says it is, so a track neither restarts nor skips;
// - one-shots still sounding on the stand-in's clock (started less than
//   their length ago) start on the real device, once; older ones are over.
//
// When the device cannot be opened the game stays on the stand-in and the
// hand-over logs the one line that says why. Destroying this device waits for
// the helper (it cannot be stopped half-way through a system call) and frees
// whatever it opened; nothing the helper touches outlives it.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/NullAudioDevice.h"

namespace qs {

class HandOverAudioDevice : public AudioDevice {
 public:
  // Runs on the helper thread; must log nothing and touch nothing of the
  // game. nullptr, with the reason in whyNot, when there is no device.
  using Opener = std::function<std::unique_ptr<AudioDevice>(std::string& whyNot)>;

  // standInClock: the stand-in's clock (default: the current world's unscaled time).
  explicit HandOverAudioDevice(std::filesystem::path assetsFolder = {},
                               NullAudioDevice::Clock standInClock = {});
  ~HandOverAudioDevice() override;

  // Starts opening the real device on a helper thread (once).
  void StartOpening(Opener open);
  // Once a frame: when the helper is done, takes its device over (or logs
  // why there is none). True on the call that handed over.
  bool Poll();
  // The same, but first waits for the helper to be done: a fixed-step run
  // hands over at the first frame it may, whatever the sound system's speed.
  bool WaitAndPoll();

  bool Opening() const { return helper_.joinable(); }
  // The helper is done: the next Poll hands over (or reports that it cannot).
  bool Ready() const { return helper_.joinable() && done_.load(std::memory_order_acquire); }
  bool HandedOver() const { return real_ != nullptr; }
  // The stand-in while it plays (null once handed over: it is gone then).
  const NullAudioDevice* StandIn() const { return standIn_.get(); }
  // The device that plays now: the stand-in, then the real one.
  AudioDevice& Active() { return real_ ? *real_ : *standIn_; }
  const AudioDevice& Active() const { return real_ ? *real_ : *standIn_; }

  void PlayOneShot(const AudioClip& clip, float volume = 1) override;
  void PlayMusic(int channel, const AudioClip& clip, float volume = 1, bool loop = true,
                 double fromSeconds = 0) override;
  void SetMusicVolume(int channel, float volume) override { Active().SetMusicVolume(channel, volume); }
  float MusicVolume(int channel) const override { return Active().MusicVolume(channel); }
  void StopMusic(int channel) override { Active().StopMusic(channel); }
  bool IsMusicPlaying(int channel) const override { return Active().IsMusicPlaying(channel); }
  double MusicPosition(int channel) const override { return Active().MusicPosition(channel); }
  std::string MusicClipName(int channel) const override { return Active().MusicClipName(channel); }
  void StopAll() override { Active().StopAll(); }
  void SetMuted(bool muted) override { Active().SetMuted(muted); }
  bool Muted() const override { return Active().Muted(); }
  bool IsNull() const override { return Active().IsNull(); }

 protected:
  std::optional<float> LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                std::string& error) override;

 private:
  void HandOver();
  void Open(const Opener& open);

  struct Wanted {  // a clip's data, as the game asked for it
    std::string path;
    std::filesystem::path file;
  };
  struct Loaded {  // what the real device made of it
    std::optional<float> length;
    std::string error;
  };
  struct Sounding {  // a one-shot on the stand-in
    AudioClipPtr clip;
    float volume = 1;
    double start = 0;  // on the stand-in's clock
  };
  struct Track {  // what the game last started on a music channel
    AudioClipPtr clip;
    bool loop = false;
  };

  std::unique_ptr<NullAudioDevice> standIn_;
  std::unique_ptr<AudioDevice> real_;  // set at the hand-over, on this thread
  std::thread helper_;

  // Shared with the helper: the clips wanted so far (it takes them in order).
  std::mutex mutex_;
  std::vector<Wanted> wanted_;
  // The helper's own until done_ is set; this thread's once it is joined.
  std::unique_ptr<AudioDevice> opened_;
  std::string whyNot_;
  std::vector<Loaded> loaded_;
  std::atomic<bool> done_{false};

  // Kept until the hand-over (or until it is known there is no device):
  // what the hand-over carries over.
  bool noDevice_ = false;
  std::vector<Sounding> sounding_;
  Track tracks_[kMusicChannels];
};

}  // namespace qs
