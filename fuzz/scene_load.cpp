// Feeds arbitrary bytes to the scene reader as a scene file, then as a
// template that is instantiated, in a world with every component registered
// and the game's templates at hand. A file may be refused or load in part,
// with errors logged; it must never fault, hang, or build past the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qs::fuzz::PrepareFuzzWorld("scene");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  const std::string text(reinterpret_cast<const char*>(data), size);
  World world;
  world.assetsDir = QS_ASSETS_DIR;
  world.time().SetFixedStep(1.0f / 60.0f);
  world.SetScreenSize({540, 960});
  world.BeginCreationBatch();
  SceneLoader::LoadSceneText(world, text, "fuzz scene");
  world.EndCreationBatch();
  if (world.Objects().size() > 200000) std::abort();  // the per-load object limit, with room for templates
  if (TemplateRef t = SceneLoader::TemplateFromText("FuzzTemplate", text)) SceneLoader::Instantiate(world, t);
  world.Step(1.0f / 60.0f);
  return 0;
}
