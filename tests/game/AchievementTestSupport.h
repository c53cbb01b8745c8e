#pragma once
// Shared by the achievement and leaderboard tests: a private data folder for
// the settings store, so records written by one test never reach another.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/DataPaths.h"
#include "engine/core/Settings.h"

namespace qs::game::testing {

class TempSettings {
 public:
  TempSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qs-services-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(dir_.empty());
    DataPaths p;
    p.data = dir_;
    SetCurrentDataPaths(p);
    ReloadSettings();
  }
  ~TempSettings() {
    ReloadSettings();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

  // What the file holds, not the store in memory: drops the loaded store first.
  std::int32_t StoredInt(const std::string& key) {
    ReloadSettings();
    return Settings().GetInt(key, 0);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace qs::game::testing
