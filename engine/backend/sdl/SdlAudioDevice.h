#pragma once
// The audio device on SDL2_mixer: SDL_mixer opens the device and decodes
// the clips; effects (decoded chunks, the oldest cut when sixteen are
// sounding) and the two music channels (our own streams) are mixed and
// limited by MasterMixer through the mixer's music hook. Long Ogg files are
// streamed; everything else is decoded when loaded.

#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/MasterMixer.h"

namespace qs {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the sound device; nullptr, with the reason in whyNot, when there
  // is none. Logs nothing, so it may run on a helper thread at start-up.
  static std::unique_ptr<SdlAudioDevice> Open(std::filesystem::path assetsFolder, std::string& whyNot);
  ~SdlAudioDevice() override;

  void PlayOneShot(const AudioClip& clip, float volume = 1) override;
  void PlayMusic(int channel, const AudioClip& clip, float volume = 1, bool loop = true,
                 double fromSeconds = 0) override;
  void SetMusicVolume(int channel, float volume) override { music_.SetVolume(channel, volume); }
  float MusicVolume(int channel) const override { return music_.Volume(channel); }
  void StopMusic(int channel) override { music_.Stop(channel); }
  bool IsMusicPlaying(int channel) const override { return music_.Playing(channel); }
  double MusicPosition(int channel) const override { return music_.Position(channel); }
  std::string MusicClipName(int channel) const override { return music_.Clip(channel); }
  void StopAll() override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }

  // Ogg files longer than this stream from disk instead of being decoded whole.
  static constexpr double kStreamLongerThan = 8.0;

 protected:
  std::optional<float> LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                std::string& error) override;

 private:
  explicit SdlAudioDevice(std::filesystem::path assets) : AudioDevice(std::move(assets)) {}
  struct ClipData {
    Mix_Chunk* chunk = nullptr;  // decoded (effects, short music)
    std::filesystem::path file;  // streamed music
    bool vorbis = false;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);

  std::map<std::string, ClipData> data_;  // by clip path
  MasterMixer mixer_;
  MusicMixer& music_ = mixer_.Music();
  bool muted_ = false;
};

}  // namespace qs
