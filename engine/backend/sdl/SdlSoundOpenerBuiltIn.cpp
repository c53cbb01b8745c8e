#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlSoundOpener.h"

namespace qs {

std::unique_ptr<AudioDevice> OpenSdlSound(const std::filesystem::path& assetsFolder, std::string& whyNot) {
  return SdlAudioDevice::Open(assetsFolder, whyNot);
}

}  // namespace qs
