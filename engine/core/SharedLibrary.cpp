#include "engine/core/SharedLibrary.h"

#include "engine/core/ElfCheck.h"

#if defined(__EMSCRIPTEN__) || !__has_include(<dlfcn.h>)
#define QS_NO_DLOPEN 1
#else
#include <dlfcn.h>
#endif

namespace qs {

#ifdef QS_NO_DLOPEN

bool SharedLibrary::Supported() { return false; }

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::filesystem::path& file, std::string& error) {
  error = file.string() + ": this platform loads no libraries at run time";
  return nullptr;
}

SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::Symbol(const char*) const { return nullptr; }

#else

bool SharedLibrary::Supported() { return true; }

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::filesystem::path& file, std::string& error) {
  // A bare name would make dlopen search the system's folders; only the file
  // the caller named may be loaded.
  std::filesystem::path exact = file;
  if (!exact.has_parent_path()) exact = std::filesystem::path(".") / exact;
#ifdef __linux__
  // The loader maps what the headers promise; a file cut short would fault
  // inside dlopen instead of failing.
  if (std::optional<std::string> problem = CheckElfFile(exact)) {
    error = exact.string() + ": " + *problem;
    return nullptr;
  }
#endif
  dlerror();
  void* handle = dlopen(exact.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? std::string(why) : exact.string() + ": could not be loaded";
    return nullptr;
  }
  error.clear();
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, std::move(exact)));
}

SharedLibrary::~SharedLibrary() { dlclose(handle_); }

void* SharedLibrary::Symbol(const char* name) const {
  dlerror();
  return dlsym(handle_, name);
}

#endif

}  // namespace qs
