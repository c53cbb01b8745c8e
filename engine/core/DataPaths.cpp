#include "engine/core/DataPaths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace qs {
namespace {
constexpr const char* kAppFolder = "Quillsong";

std::optional<DataPaths>& Current() {
  static std::optional<DataPaths> paths;
  return paths;
}
}  // namespace

std::filesystem::path DataPaths::DefaultDataFolder() {
  return DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path DataPaths::DefaultDataFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute()) {
    return std::filesystem::path(xdgDataHome) / kAppFolder;
  }
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
  return std::filesystem::path("Quillsong-data");
}

std::filesystem::path DataPaths::DefaultAssetsFolder(const std::filesystem::path& exeFolder,
                                                     const std::filesystem::path& fallback) {
  if (!exeFolder.empty()) {
    // A folder unpacked as one piece first, then the standard install layout.
    for (const std::filesystem::path& beside :
         {exeFolder / ".." / "assets", exeFolder / ".." / "share" / "quillsong" / "assets"}) {
      const std::filesystem::path installed = beside.lexically_normal();
      std::error_code ec;
      if (std::filesystem::is_directory(installed, ec)) return installed;
    }
  }
  return fallback;
}

std::filesystem::path DataPaths::ExecutableFolder(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.parent_path();
  if (argv0 == nullptr || *argv0 == '\0') return {};
  const std::filesystem::path fromArgs = std::filesystem::absolute(argv0, ec);
  return ec ? std::filesystem::path{} : fromArgs.parent_path();
}

const DataPaths& CurrentDataPaths() {
  auto& current = Current();
  if (!current) current = DataPaths{DataPaths::DefaultDataFolder(), {}};
  return *current;
}

void SetCurrentDataPaths(DataPaths paths) { Current() = std::move(paths); }

}  // namespace qs
