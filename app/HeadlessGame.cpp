#include "app/HeadlessGame.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::app {

HeadlessGame::HeadlessGame(const std::string& assetsDir, const std::string& scene, uint32_t seed,
                           const std::string& dataFolderName) {
  RegisterEngineComponents();
  game::RegisterGameComponents();
  // A high score or a save left by an earlier run would change this one.
  data_ = std::filesystem::temp_directory_path() / dataFolderName;
  std::error_code ec;
  std::filesystem::remove_all(data_, ec);
  DataPaths paths;
  paths.assets = assetsDir;
  paths.data = data_;
  SetCurrentDataPaths(paths);
  ReloadSettings();
  SharedRandom().Seed(seed);
  world.assetsDir = assetsDir;
  world.time().SetFixedStep(1.0f / 60);
  world.SetPlatform(&platform);
  loaded_ = world.LoadBuildList(assetsDir) && world.LoadSceneImmediate(scene);
}

HeadlessGame::~HeadlessGame() {
  FlushSettings();  // no write of the settings writer may land in the folder once it is gone
  std::error_code ec;
  std::filesystem::remove_all(data_, ec);
}

}  // namespace qs::app
