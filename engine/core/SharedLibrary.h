#pragma once
// A shared library opened at run time (dlopen on desktop Linux), and the
// addresses of the symbols it exports. Used for optional platform parts that
// the game binds by name: when the file is missing or broken the caller gets
// an error text and carries on without it.
//
// A library opened here is never unmapped, even after the last handle is
// gone: a platform part may still run threads of its own, or call back into
// us late, and code that disappears under a running thread is a crash. The
// handle still closes its reference (RAII); only the mapping stays.

#include <filesystem>
#include <memory>
#include <string>

namespace qs {

class SharedLibrary {
 public:
  // Opens the file at exactly this path (no search of the system's library
  // folders). Empty on failure, with the reason in error.
  static std::unique_ptr<SharedLibrary> Open(const std::filesystem::path& file, std::string& error);

  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of an exported symbol, or null when the library has none by that name.
  void* Symbol(const char* name) const;
  template <class Fn>
  Fn Function(const char* name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

  const std::filesystem::path& File() const { return file_; }

  // False where the platform cannot load libraries at run time (the browser build).
  static bool Supported();

 private:
  SharedLibrary(void* handle, std::filesystem::path file) : handle_(handle), file_(std::move(file)) {}
  [[maybe_unused]] void* handle_;  // unused where nothing is loaded (the browser build)
  std::filesystem::path file_;
};

}  // namespace qs
