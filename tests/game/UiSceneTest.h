#pragma once
// A fixture scene of the interface tests, read from tests/fixtures/ui and
// loaded as a named scene (so a restart reloads it), on the null platform
// with a fresh data folder and a fixed 1/60 s step.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/save/SaveManager.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::game::test {

class UiSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    Log::SetConsoleEnabled(false);
    dir = std::filesystem::temp_directory_path() / ("quillsong-uiscene-" + std::to_string(::getpid()));
    game::SaveManager::FinishWrites();  // the save thread may still be writing into it
    std::filesystem::remove_all(dir);
    DataPaths p;
    p.data = dir;
    p.assets = QS_ASSETS_DIR;
    SetCurrentDataPaths(p);
    ReloadSettings();
    world.time().SetFixedStep(1.0f / 60);
    world.SetPlatform(&platform);
    world.SetScreenSize({540, 960});
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    ReloadSettings();
    game::SaveManager::FinishWrites();  // the save thread may still be writing into it
    std::filesystem::remove_all(dir);
  }
  static std::string FixtureText(const std::string& file) {
    std::ifstream in(std::string(QS_FIXTURES_DIR) + "/ui/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Loads the fixture file as scene `name`, with `edit` adding to it before it awakes.
  bool LoadFixture(const std::string& name, const std::string& file, std::function<void(World&)> edit = {}) {
    const std::string text = FixtureText(file);
    world.RegisterSceneBuilder(name, [text, file, edit](World& w) {
      SceneLoader::LoadSceneText(w, text, file);
      if (edit) edit(w);
    });
    if (!world.LoadSceneImmediate(name)) return false;
    Step();
    return true;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }

  std::filesystem::path dir;
  NullPlatform platform{{540, 960}};
  World world;
};

}  // namespace qs::game::test
