#pragma once
// Where the game-services plugin is looked for. Only a plain file name is a
// setting (the settings key "GameServices_Plugin"); the folder is always the
// game's own plugins folder, found from the executable. So neither the
// settings file, a scene nor the command line can make the game load code
// from anywhere else.

#include <filesystem>
#include <string>

namespace qs::game {

struct GameServicesPluginLocation {
  static constexpr const char* kSettingsKey = "GameServices_Plugin";
  static constexpr const char* kDefaultFileName = "libquillsong_game_services.so";
  static constexpr const char* kFolderName = "plugins";

  std::filesystem::path folder;
  std::string fileName = kDefaultFileName;

  // The running executable's plugins folder (below), or empty when its folder is unknown.
  static std::filesystem::path DefaultFolder();
  // <exeFolder>/../lib/quillsong/plugins for an installed game (the executable
  // in a "bin" or "games" folder, beside lib/ under one prefix), else <exeFolder>/plugins
  // (a build folder, or a game unpacked as one folder).
  static std::filesystem::path DefaultFolder(const std::filesystem::path& exeFolder);
  // The default folder with the file name from the settings store (the default name when unset).
  static GameServicesPluginLocation FromSettings();

  // True for a name that stays inside the folder: not empty, no folder parts,
  // not starting with a dot, only letters, digits and "._+-".
  static bool IsPlainFileName(const std::string& name);
  // The file to load; empty when there is no folder, or (with a warning) when
  // the name is not a plain file name.
  std::filesystem::path Resolve() const;
};

}  // namespace qs::game
