#pragma once
// A game running headless on the null platform with a fixed 1/60 s step and
// a fresh data folder: the setting the soak test and the frame benchmark
// share, and that tools can use to play the game in-process.

#include <filesystem>
#include <string>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/World.h"

namespace qs::app {

class HeadlessGame {
 public:
  // Seeds the shared randomness, points the data folder at a new empty
  // folder of that name under the temporary directory, and opens the scene.
  HeadlessGame(const std::string& assetsDir, const std::string& scene, uint32_t seed,
               const std::string& dataFolderName);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  bool Loaded() const { return loaded_; }
  void Step() { world.Step(1.0f / 60); }

  NullPlatform platform{{540, 960}};
  World world;

 private:
  std::filesystem::path data_;
  bool loaded_ = false;
};

}  // namespace qs::app
