#pragma once
// Opens the sound device for the SDL platform. Where the backend is built in
// (the tests, the browser) that is SdlAudioDevice::Open; in the desktop's
// window module the device lives in a module of its own, which the opener
// loads first: SDL_mixer brings some twenty libraries (MIDI, module music,
// JACK, GLib) that are then loaded on the opener's helper thread while the
// GL context is made, and never by a run without sound. Logs nothing: it
// runs on that helper thread.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace qs {

// nullptr, with the reason in whyNot, when there is no sound device.
std::unique_ptr<AudioDevice> OpenSdlSound(const std::filesystem::path& assetsFolder, std::string& whyNot);

}  // namespace qs
