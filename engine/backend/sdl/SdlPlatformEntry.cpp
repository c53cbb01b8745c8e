// How the rest of the game reaches the SDL platform: through the module's
// two exported functions on the desktop (engine/core/WindowPlatformLoader.cpp
// loads it), or directly where the backend is built in.
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/WindowPlatform.h"
#include "engine/core/WindowPlatformModule.h"

#ifdef QS_WINDOW_MODULE_BUILD

extern "C" {
__attribute__((visibility("default"))) int qs_window_module_version() { return QS_WINDOW_MODULE_VERSION; }
__attribute__((visibility("default"))) qs::Platform* qs_window_module_create(
    const qs::WindowPlatformOptions* options) {
  return qs::SdlPlatform::Create(*options).release();
}
}

#elif defined(QS_WINDOW_BUILT_IN)

namespace qs {
std::unique_ptr<Platform> CreateWindowPlatform(const WindowPlatformOptions& options) {
  return SdlPlatform::Create(options);
}
}  // namespace qs

#endif
