// Feeds arbitrary bytes to the scene reader as one of the game's play scenes
// (the seeds are the shipped Endless_new and level scenes) and runs the
// scene for a number of frames with the game's components and templates:
// the board, the cards, the bar and the interface start, update and meet
// whatever the file gave them. It must never fault, hang or grow without end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "fuzz/FuzzWorld.h"
#include "game/save/SaveManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qs::fuzz::PrepareFuzzWorld("frames");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::SaveManager::ResetForTests();
  World world;
  world.assetsDir = QS_ASSETS_DIR;
  world.LoadBuildList(world.assetsDir);
  world.time().SetFixedStep(1.0f / 60.0f);
  world.SetScreenSize({540, 960});
  world.RegisterSceneBuilder("Fuzz_Scene",
                             [&text](World& w) { SceneLoader::LoadSceneText(w, text, "fuzz scene"); });
  world.LoadScene("Fuzz_Scene");
  // Long enough for the first frames, the opening deal and the first checks.
  for (int frame = 0; frame < 90; ++frame) world.Step(1.0f / 60.0f);
  if (world.Objects().size() > 200000) std::abort();
  return 0;
}
