#pragma once
// Included by one source of each test program whose tests run the board: a
// board writes its run to the save file as moves settle, so every test
// starts with an empty data folder of the program's own (a fixture may
// still choose another), never the user's, and never one a previous test
// wrote into. Writes still on their way from the previous test finish first.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/DataPaths.h"
#include "game/save/SaveManager.h"

namespace qs::test {

class IsolatedDataFolder : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    game::SaveManager::ResetForTests();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillsong-tests-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    DataPaths paths = CurrentDataPaths();
    paths.data = dir;
    SetCurrentDataPaths(paths);
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    game::SaveManager::FinishWrites();
    std::error_code ec;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("quillsong-tests-" + std::to_string(::getpid())), ec);
  }
};

// Installs the listener before main runs the tests.
inline const bool kIsolatedDataFolderInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new IsolatedDataFolder);
  return true;
}();

}  // namespace qs::test
