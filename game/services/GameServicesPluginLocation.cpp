#include "game/services/GameServicesPluginLocation.h"

#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace qs::game {

std::filesystem::path GameServicesPluginLocation::DefaultFolder() {
  return DefaultFolder(DataPaths::ExecutableFolder(nullptr));
}

std::filesystem::path GameServicesPluginLocation::DefaultFolder(const std::filesystem::path& exeFolder) {
  if (exeFolder.empty()) return {};
  const std::filesystem::path folder = exeFolder.lexically_normal();
  // A trailing separator leaves an empty last part; the folder's name is the one before it.
  const std::filesystem::path name =
      folder.has_filename() ? folder.filename() : folder.parent_path().filename();
  if (name == "bin" || name == "games")
    return (folder / ".." / "lib" / "quillsong" / kFolderName).lexically_normal();
  return folder / kFolderName;
}

GameServicesPluginLocation GameServicesPluginLocation::FromSettings() {
  GameServicesPluginLocation location;
  location.folder = DefaultFolder();
  location.fileName = Settings().GetString(kSettingsKey, kDefaultFileName);
  return location;
}

bool GameServicesPluginLocation::IsPlainFileName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 255) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '+' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path GameServicesPluginLocation::Resolve() const {
  if (folder.empty()) return {};
  if (!IsPlainFileName(fileName)) {
    Log::Warning("[GameServices] Plugin name '" + fileName + "' refused: only a file name inside " +
                 folder.string() + " may be loaded.");
    return {};
  }
  return folder / fileName;
}

}  // namespace qs::game
