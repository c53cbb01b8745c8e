// Feeds arbitrary bytes to the template reader as several template files
// that may name each other (the input is cut into files at each line
// "---"; file k is "FuzzT<k>"), then instantiates the first one a few times
// in a world with every component registered. Templates within templates
// across files, templates that contain themselves, fan-outs and broken
// files must all end with errors logged and the budgets kept.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "fuzz/FuzzWorld.h"

namespace {
std::filesystem::path gAssets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gAssets = qs::fuzz::PrepareFuzzWorld("templates") / "assets";
  std::filesystem::create_directories(gAssets / "templates");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(gAssets / "templates", ec))
    std::filesystem::remove(e.path(), ec);
  int files = 0;
  size_t from = 0;
  while (files < 16) {
    const size_t cut = input.find("\n---\n", from);
    const std::string part = input.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    std::ofstream(gAssets / "templates" / ("FuzzT" + std::to_string(files++) + ".json"), std::ios::binary)
        << part;
    if (cut == std::string::npos) break;
    from = cut + 5;
  }
  SceneLoader::ClearTemplateCache();
  World world;
  world.assetsDir = gAssets.string();
  world.time().SetFixedStep(1.0f / 60.0f);
  if (TemplateRef t = SceneLoader::LoadTemplate(world.assetsDir, "FuzzT0"))
    for (int i = 0; i < 4; ++i) SceneLoader::Instantiate(world, t);
  if (world.Objects().size() > 4 * 4096) std::abort();  // the budget of one instantiation, four times
  world.Step(1.0f / 60.0f);
  return 0;
}
