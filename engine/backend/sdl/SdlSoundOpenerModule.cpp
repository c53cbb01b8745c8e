#include <mutex>

#include "engine/backend/sdl/SdlSoundModule.h"
#include "engine/backend/sdl/SdlSoundOpener.h"
#include "engine/core/ModuleFiles.h"
#include "engine/core/SharedLibrary.h"

namespace qs {

namespace {

struct SoundModule {
  std::unique_ptr<SharedLibrary> library;  // kept for the life of the process: the device's code lives there
  QsSoundModuleOpenFn open = nullptr;
  std::string whyNot;
};

SoundModule Load() {
  SoundModule m;
  const std::filesystem::path file = ModuleFile(QS_SOUND_MODULE_FILE);
  m.library = SharedLibrary::Open(file, m.whyNot);
  if (!m.library) return m;
  auto version = m.library->Function<QsSoundModuleVersionFn>(QS_SOUND_MODULE_VERSION_SYMBOL);
  if (!version || version() != QS_SOUND_MODULE_VERSION) {
    m.whyNot = file.string() + " is not this build's sound module";
    return m;
  }
  m.open = m.library->Function<QsSoundModuleOpenFn>(QS_SOUND_MODULE_OPEN_SYMBOL);
  if (!m.open) m.whyNot = file.string() + " has no " + QS_SOUND_MODULE_OPEN_SYMBOL;
  return m;
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlSound(const std::filesystem::path& assetsFolder, std::string& whyNot) {
  static const SoundModule module = Load();  // thread-safe: this runs on a helper thread
  if (!module.open) {
    whyNot = module.whyNot;
    return nullptr;
  }
  return std::unique_ptr<AudioDevice>(module.open(&assetsFolder, &whyNot));
}

}  // namespace qs
