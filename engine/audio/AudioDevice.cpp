#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/DataPaths.h"
#include "engine/core/LateFiles.h"
#include "engine/core/Log.h"

namespace qs {
namespace {
AudioDevice* g_current = nullptr;
}

std::filesystem::path AudioDevice::ResolvePath(const std::string& path) const {
  const std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  return (assets_.empty() ? CurrentDataPaths().assets : assets_) / p;
}

AudioClipPtr AudioDevice::Load(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  auto clip = std::make_shared<AudioClip>(path);
  clips_[path] = clip;
  clip->MarkLoading();
  if (LateFiles::Pending(path)) {
    late_.push_back(clip);
    return clip;
  }
  LoadNow(*clip);
  return clip;
}

void AudioDevice::LoadNow(AudioClip& clip) {
  std::string error;
  if (LateFiles::StateOf(clip.path()) == LateFiles::State::Missing) {
    clip.MarkFailed();
    Log::Warning("[Audio] Could not load " + clip.path() + ": it could not be fetched");
  } else if (auto length = LoadData(clip, ResolvePath(clip.path()), error)) {
    clip.MarkLoaded(*length);
  } else {
    clip.MarkFailed();
    Log::Warning("[Audio] Could not load " + clip.path() + ": " + error);
  }
}

void AudioDevice::LoadArrived() {
  if (late_.empty() || arrivalsSeen_ == LateFiles::Arrivals()) return;
  arrivalsSeen_ = LateFiles::Arrivals();
  std::erase_if(late_, [this](const AudioClipPtr& clip) {
    if (LateFiles::Pending(clip->path())) return false;
    LoadNow(*clip);
    return true;
  });
}

AudioDevice& CurrentAudio() {
  static NullAudioDevice fallback;
  return g_current ? *g_current : fallback;
}

void SetCurrentAudio(AudioDevice* device) { g_current = device; }

ScopedAudioDevice::ScopedAudioDevice(AudioDevice* device) : previous_(g_current) { g_current = device; }
ScopedAudioDevice::~ScopedAudioDevice() { g_current = previous_; }

}  // namespace qs
