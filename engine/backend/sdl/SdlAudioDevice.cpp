#include "engine/backend/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"

namespace qs {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::filesystem::path assets, std::string& whyNot) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  // No format changes allowed: SDL converts for us, so the music streams can
  // always write 44.1 kHz stereo 16-bit.
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, 1024, nullptr, 0) != 0) {
    whyNot = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Every sound goes through our own mix (see MasterMixer): none of the mixer's channels.
  Mix_AllocateChannels(0);
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(std::move(assets)));
  Mix_HookMusic(&MasterMixer::Hook, &d->mixer_);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Unhook first: after this the audio thread no longer touches the streams.
  Mix_HookMusic(nullptr, nullptr);
  music_.StopAll();
  mixer_.StopEffects();
  for (auto& [path, d] : data_)
    if (d.chunk) Mix_FreeChunk(d.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<float> SdlAudioDevice::LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                              std::string& error) {
  auto info = ProbeAudioFile(file, error);
  if (!info) return std::nullopt;
  if (!info->problem.empty())
    Log::Once(LogLevel::Warning, "clip-problem:" + file.string(),
              "[Audio] " + file.string() + ": " + info->problem);
  ClipData d;
  d.file = file;
  d.vorbis = info->format == AudioFileInfo::Format::OggVorbis;
  if (!d.vorbis || info->lengthSeconds <= kStreamLongerThan) {
    d.chunk = Mix_LoadWAV(file.string().c_str());
    if (!d.chunk) {
      error = Mix_GetError();
      return std::nullopt;
    }
    data_[clip.path()] = d;
    return float(double(d.chunk->alen) / (kMixRate * kMixChannels * sizeof(int16_t)));
  }
  // Streamed: check now that it opens, so a bad file fails at load time, not at play.
  auto probe = VorbisStream::Open(file, error);
  if (!probe) return std::nullopt;
  data_[clip.path()] = d;
  return float(info->lengthSeconds);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
  auto it = data_.find(clip.path());
  if (it == data_.end()) return nullptr;
  if (!it->second.chunk && it->second.vorbis) {
    // A long file played as an effect: decode it after all.
    it->second.chunk = Mix_LoadWAV(it->second.file.string().c_str());
  }
  return it->second.chunk;
}

void SdlAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  if (!clip.loaded()) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  // The chunk is in the device's format (44.1 kHz stereo 16-bit) and lives as long as the device.
  mixer_.PlayEffect(reinterpret_cast<const int16_t*>(chunk->abuf),
                    int64_t(chunk->alen / (kMixChannels * sizeof(int16_t))), volume);
}

void SdlAudioDevice::PlayMusic(int channel, const AudioClip& clip, float volume, bool loop,
                               double fromSeconds) {
  if (!ValidChannel(channel)) return;
  auto it = data_.find(clip.path());
  if (!clip.loaded() || it == data_.end()) {
    music_.Stop(channel);
    return;
  }
  std::unique_ptr<MusicStream> stream;
  if (it->second.chunk) {
    stream = std::make_unique<ChunkStream>(it->second.chunk);
  } else {
    std::string error;
    stream = VorbisStream::Open(it->second.file, error);
    if (!stream) Log::Warning("[Audio] Could not play " + clip.path() + ": " + error);
  }
  // A looping clip wraps around; one that does not is simply over past its end.
  double from = std::max(0.0, fromSeconds);
  if (loop && clip.length() > 0) from = std::fmod(from, double(clip.length()));
  if (!loop && clip.length() > 0 && from >= double(clip.length())) {
    music_.Stop(channel);
    return;
  }
  music_.Start(channel, std::move(stream), clip.name(), volume, loop, int64_t(from * kMixRate));
}

void SdlAudioDevice::StopAll() {
  music_.StopAll();
  mixer_.StopEffects();
}

void SdlAudioDevice::SetMuted(bool muted) {
  muted_ = muted;
  mixer_.SetMuted(muted);
}

}  // namespace qs
