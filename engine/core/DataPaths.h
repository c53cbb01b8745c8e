#pragma once
// Where the game's files live: a writable data folder (settings.json,
// save.json) and the read-only assets folder. The app fills one of these at
// start-up (defaults, then --data-dir / --assets) and hands it to the engine;
// tests build their own that points at a temporary folder. On phones the app
// passes the platform's per-app folder as the data folder.

#include <filesystem>
#include <string_view>

#include "engine/core/Files.h"

namespace qs {

struct DataPaths {
  std::filesystem::path data;
  std::filesystem::path assets;

  std::filesystem::path DataFile(std::string_view name) const { return data / name; }
  std::filesystem::path AssetFile(std::string_view relative) const { return assets / relative; }

  // The data folder is made on first use (the first save), not at start-up,
  // so merely running the game headless leaves nothing behind.
  FileStatus EnsureDataFolder() const { return Files::CreateFolders(data); }

  // $XDG_DATA_HOME/Quillsong when that is an absolute path (relative ones are
  // ignored, as the XDG rules ask), else $HOME/.local/share/Quillsong, else
  // "Quillsong-data" in the working folder.
  static std::filesystem::path DefaultDataFolder();
  static std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

  // <exeFolder>/../assets when that folder exists (a packaged build), else
  // <exeFolder>/../share/quillsong/assets (an installed one: bin/ and share/
  // under one prefix), else fallback (the source tree's assets, for a build
  // folder).
  static std::filesystem::path DefaultAssetsFolder(const std::filesystem::path& exeFolder,
                                                   const std::filesystem::path& fallback);

  // The running executable's folder, from the system when it can say, else
  // from argv[0]; empty when neither works.
  static std::filesystem::path ExecutableFolder(const char* argv0);
};

// The process-wide paths, for code that is not handed a DataPaths. Until the
// app sets them: the default data folder and no assets folder.
const DataPaths& CurrentDataPaths();
void SetCurrentDataPaths(DataPaths paths);

}  // namespace qs
