// The sound module's two exported functions (engine/backend/sdl/SdlSoundModule.h).
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlSoundModule.h"

extern "C" {
__attribute__((visibility("default"))) int qs_sound_module_version() { return QS_SOUND_MODULE_VERSION; }
__attribute__((visibility("default"))) qs::AudioDevice* qs_sound_module_open(
    const std::filesystem::path* assetsFolder, std::string* whyNot) {
  return qs::SdlAudioDevice::Open(*assetsFolder, *whyNot).release();
}
}
