#pragma once
// The audio device with no sound: it keeps what would have played (clip,
// volume, time on the world's real-time clock), and runs music channels on
// that clock so positions and the end of a non-looping clip behave as they
// would. Clip lengths come from the files' headers.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace qs {

struct AudioEvent {
  enum class Kind { OneShot, MusicStart, MusicStop } kind;
  std::string_view clip;  // the clip's name, kept by the device for as long as it lives
  int channel = -1;       // music channel, -1 for one-shots
  float volume = 1;
  double time = 0;  // seconds on the device's clock
  bool muted = false;
  bool loop = false;
};

class NullAudioDevice : public AudioDevice {
 public:
  using Clock = std::function<double()>;
  // Without a clock: the current world's unscaled time (0 without a world).
  explicit NullAudioDevice(std::filesystem::path assetsFolder = {}, Clock clock = {});

  void PlayOneShot(const AudioClip& clip, float volume = 1) override;
  void PlayMusic(int channel, const AudioClip& clip, float volume = 1, bool loop = true,
                 double fromSeconds = 0) override;
  void SetMusicVolume(int channel, float volume) override;
  float MusicVolume(int channel) const override;
  void StopMusic(int channel) override;
  bool IsMusicPlaying(int channel) const override;
  double MusicPosition(int channel) const override;
  std::string MusicClipName(int channel) const override;
  void StopAll() override;
  void SetMuted(bool muted) override { muted_ = muted; }
  bool Muted() const override { return muted_; }
  bool IsNull() const override { return true; }
  // Seconds on the device's clock.
  double Now() const;

  // The most recent events, oldest first: at most kMaxEvents are kept, so a
  // long headless run does not grow without end (the oldest half goes when
  // the log is full; DroppedEvents() counts what went). The room for all of
  // them is taken with the first event and names are kept once per clip, so
  // the log's memory stays the same from then on, however long the run.
  static constexpr size_t kMaxEvents = 4096;
  const std::vector<AudioEvent>& Events() const { return events_; }
  size_t DroppedEvents() const { return dropped_; }
  // Names of the one-shots kept in Events(), in order.
  std::vector<std::string> OneShotNames() const;
  void ClearEvents() { events_.clear(); }

 protected:
  std::optional<float> LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                std::string& error) override;

 private:
  void Record(AudioEvent e);
  struct Channel {
    std::string clip;
    float length = 0;
    float volume = 1;
    double start = 0;
    bool loop = false;
    bool playing = false;
  };
  Clock clock_;
  Channel music_[kMusicChannels];
  // One copy of each clip name the events point at (a set's nodes never move).
  std::string_view Intern(const std::string& name);
  std::set<std::string, std::less<>> names_;
  std::vector<AudioEvent> events_;
  size_t dropped_ = 0;
  bool muted_ = false;
};

}  // namespace qs
