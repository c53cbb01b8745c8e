// Feeds arbitrary bytes to the reader of the build's scene list
// (assets/scenes/build.json): it must refuse or read them, and every name it
// keeps must be a plain name that cannot reach outside the scenes folder.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "fuzz/FuzzWorld.h"

namespace {
std::filesystem::path gAssets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gAssets = qs::fuzz::PrepareFuzzWorld("build") / "assets";
  std::filesystem::create_directories(gAssets / "scenes");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  std::ofstream(gAssets / "scenes" / "build.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  World world;
  world.LoadBuildList(gAssets.string());
  if (world.BuildList().size() > 1000) std::abort();
  for (const auto& s : world.BuildList()) {
    if (s.name.empty() || s.name.size() > 128) std::abort();
    for (char c : s.name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) std::abort();
  }
  return 0;
}
