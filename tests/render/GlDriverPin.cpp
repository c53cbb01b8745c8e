// Keeps the GL driver loaded for the whole test process.
//
// SDL unloads the driver when the last window goes; the driver's start-up
// allocations are then owned by unmapped memory, and LeakSanitizer reports
// them as leaks it cannot even name (no suppression can match an unloaded
// module). With the driver resident they stay reachable, so the sanitizer
// build reports only leaks of ours.
#ifdef QS_TEST_SDL

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

struct GlDriverPin {
  GlDriverPin() {
    const int flags = RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE;
    dlopen("libEGL_mesa.so.0", flags);
    std::string dirs = "/usr/lib/x86_64-linux-gnu/dri:/usr/lib/aarch64-linux-gnu/dri:/usr/lib/dri";
    if (const char* env = std::getenv("LIBGL_DRIVERS_PATH")) dirs = std::string(env) + ":" + dirs;
    for (size_t start = 0; start <= dirs.size();) {
      const size_t end = dirs.find(':', start);
      const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!dir.empty() && dlopen((dir + "/swrast_dri.so").c_str(), flags)) break;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
};

const GlDriverPin pin;

}  // namespace

#endif
