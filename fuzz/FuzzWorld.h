#pragma once
// Shared set-up of the fuzz targets that build a world: every component
// registered, a private data folder (so nothing reads or writes the real
// save or settings), the game's assets, and no console output.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::fuzz {

inline std::filesystem::path PrepareFuzzWorld(const char* name) {
  Log::SetConsoleEnabled(false);
  RegisterEngineComponents();
  game::RegisterGameComponents();
  // In memory where the system has it: the stores fsync every write.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  const std::filesystem::path dir =
      base / ("quillsong-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  DataPaths paths;
  paths.data = dir / "data";
  paths.assets = QS_ASSETS_DIR;
  SetCurrentDataPaths(paths);
  ReloadSettings();
  return dir;
}

}  // namespace qs::fuzz
