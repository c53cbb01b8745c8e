#pragma once
// Where sound goes. Effects are fire-and-forget one-shots mixed over each
// other; music has two channels (0 and 1) that play at the same time, so a
// crossfade is two volumes changed a little every frame. A muted device keeps
// everything running silently (music positions still advance).
//
// Game code reaches the device of the running game through CurrentAudio():
// the SDL platform installs its mixer device; headless runs and tests get a
// NullAudioDevice that records what would have played.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qs {

class AudioDevice {
 public:
  static constexpr int kMusicChannels = 2;

  // assetsFolder: where clip paths start; empty means the process's current assets folder.
  explicit AudioDevice(std::filesystem::path assetsFolder = {}) : assets_(std::move(assetsFolder)) {}
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The clip for a path under the assets folder, its data loaded before this
  // returns (music is opened for streaming). The same path gives the same
  // clip. A missing or unreadable file logs one line and gives a clip in the
  // Failed state, which plays as silence. A file still on its way
  // (LateFiles) gives a clip in the Loading state until it arrives.
  AudioClipPtr Load(const std::string& path);
  // Loads the clips whose late files arrived (or fails those that will not
  // come) since the last call; the platform calls it once a frame.
  void LoadArrived();

  virtual void PlayOneShot(const AudioClip& clip, float volume = 1) = 0;
  // Starts the clip on a music channel (0 or 1), replacing what played there:
  // from its beginning, or `fromSeconds` into it (a looping clip wraps
  // around; past the end of one that does not loop, nothing plays).
  virtual void PlayMusic(int channel, const AudioClip& clip, float volume = 1, bool loop = true,
                         double fromSeconds = 0) = 0;
  virtual void SetMusicVolume(int channel, float volume) = 0;
  virtual float MusicVolume(int channel) const = 0;
  virtual void StopMusic(int channel) = 0;
  virtual bool IsMusicPlaying(int channel) const = 0;
  // Seconds into the clip playing on the channel (0 when none).
  virtual double MusicPosition(int channel) const = 0;
  // The clip on the channel, or an empty string.
  virtual std::string MusicClipName(int channel) const = 0;
  virtual void StopAll() = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool Muted() const = 0;
  // True for the recording device (no sound reaches a speaker).
  virtual bool IsNull() const { return false; }

  std::filesystem::path ResolvePath(const std::string& path) const;
  static bool ValidChannel(int channel) { return channel >= 0 && channel < kMusicChannels; }

 protected:
  // Loads the clip's data from a file; returns its length in seconds, or
  // nothing with a reason in `error`.
  virtual std::optional<float> LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                        std::string& error) = 0;
  // The same, into another device: a device that plays through others loads
  // their data without making them clips of their own.
  static std::optional<float> LoadDataInto(AudioDevice& other, const AudioClip& clip,
                                           const std::filesystem::path& file, std::string& error) {
    return other.LoadData(clip, file, error);
  }

 private:
  std::filesystem::path assets_;
  void LoadNow(AudioClip& clip);

  std::map<std::string, AudioClipPtr> clips_;
  std::vector<AudioClipPtr> late_;  // Loading until their files arrive
  uint64_t arrivalsSeen_ = 0;
};

// The device game code plays through (a recording null device until one is installed).
AudioDevice& CurrentAudio();
// Installs a device (nullptr goes back to the null device). The caller keeps
// ownership and must uninstall before destroying it (see the scoped form).
void SetCurrentAudio(AudioDevice* device);

class ScopedAudioDevice {
 public:
  explicit ScopedAudioDevice(AudioDevice* device);
  ~ScopedAudioDevice();
  ScopedAudioDevice(const ScopedAudioDevice&) = delete;
  ScopedAudioDevice& operator=(const ScopedAudioDevice&) = delete;

 private:
  AudioDevice* previous_;
};

}  // namespace qs
