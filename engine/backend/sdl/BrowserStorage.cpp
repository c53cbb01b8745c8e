#include "engine/backend/sdl/BrowserStorage.h"

#include "engine/core/Files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qs {

#ifdef __EMSCRIPTEN__
namespace {
void Persist(const std::filesystem::path&) {
  // The page's qsPersist queues the copy when one is still running.
  EM_ASM({
    if (Module.qsPersist) Module.qsPersist();
  });
}
}  // namespace

void InstallBrowserStorageSync() { Files::SetChangeObserver(&Persist); }
void RemoveBrowserStorageSync() { Files::SetChangeObserver(nullptr); }
#else
void InstallBrowserStorageSync() {}
void RemoveBrowserStorageSync() {}
#endif

}  // namespace qs
