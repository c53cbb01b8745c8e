#pragma once
// What the sound module exports (engine/backend/sdl/SdlSoundEntry.cpp): a
// version of this interface, checked first, and the device opener.

#include <filesystem>
#include <string>

namespace qs {
class AudioDevice;
}

// Bumped whenever AudioDevice or what the module takes from the executable change shape.
#define QS_SOUND_MODULE_VERSION 2
#define QS_SOUND_MODULE_VERSION_SYMBOL "qs_sound_module_version"
#define QS_SOUND_MODULE_OPEN_SYMBOL "qs_sound_module_open"
#define QS_SOUND_MODULE_FILE "qs_sound_sdl.so"

extern "C" {
using QsSoundModuleVersionFn = int (*)();
// A new device owned by the caller, or null with the reason in whyNot.
using QsSoundModuleOpenFn = qs::AudioDevice* (*)(const std::filesystem::path* assetsFolder,
                                                 std::string* whyNot);
}
