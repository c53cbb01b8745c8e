// The window platform of a build that has it as a module: loaded the first
// time a window is asked for. The module takes the engine's functions from
// the executable that loads it (which exports them), so there is one engine,
// one log and one current world, whoever calls.
#ifdef QS_WINDOW_MODULE

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ModuleFiles.h"
#include "engine/core/SharedLibrary.h"
#include "engine/core/WindowPlatform.h"
#include "engine/core/WindowPlatformModule.h"

namespace qs {

std::unique_ptr<Platform> CreateWindowPlatform(const WindowPlatformOptions& options) {
  // Kept for the life of the process: the platform's code lives there.
  static std::unique_ptr<SharedLibrary> library;
  static QsWindowModuleCreateFn create = nullptr;
  if (!create) {
    const std::filesystem::path file = ModuleFile(QS_WINDOW_MODULE_FILE);
    std::string error;
    if (!library) library = SharedLibrary::Open(file, error);
    if (!library) {
      Log::Error("[Platform] The window backend could not be loaded: " + error);
      return nullptr;
    }
    auto version = library->Function<QsWindowModuleVersionFn>(QS_WINDOW_MODULE_VERSION_SYMBOL);
    if (!version || version() != QS_WINDOW_MODULE_VERSION) {
      Log::Error("[Platform] " + file.string() + " is not this build's window backend");
      return nullptr;
    }
    create = library->Function<QsWindowModuleCreateFn>(QS_WINDOW_MODULE_CREATE_SYMBOL);
    if (!create) {
      Log::Error("[Platform] " + file.string() + " has no " + QS_WINDOW_MODULE_CREATE_SYMBOL);
      return nullptr;
    }
  }
  return std::unique_ptr<Platform>(create(&options));
}

}  // namespace qs

#endif
