#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/DataPaths.h"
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
  std::string error;
  if (auto length = LoadData(*clip, ResolvePath(path), error)) {
    clip->MarkLoaded(*length);
  } else {
    clip->MarkFailed();
    Log::Warning("[Audio] Could not load " + path + ": " + error);
  }
  return clip;
}

AudioDevice& CurrentAudio() {
  static NullAudioDevice fallback;
  return g_current ? *g_current : fallback;
}

void SetCurrentAudio(AudioDevice* device) { g_current = device; }

ScopedAudioDevice::ScopedAudioDevice(AudioDevice* device) : previous_(g_current) { g_current = device; }
ScopedAudioDevice::~ScopedAudioDevice() { g_current = previous_; }

}  // namespace qs
