// Feeds arbitrary bytes to a start of the endless scene as its save.json: the
// save reader's output goes through the board's whole restore (letters,
// unlocked cells, placed letters, bar, score, cards) and a few frames of
// play. Beyond not faulting: a file the reader accepts stays on disk, one it
// rejects is set aside as save.json.bad, and a restored board holds letters
// only on its own cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "fuzz/FuzzWorld.h"
#include "game/board/GameManager.h"
#include "game/save/SaveManager.h"

namespace {

std::string g_scene;

// The endless scene with a word list of a few words, so one input costs
// milliseconds rather than the shipped list's load.
std::string SmallEndlessScene(const std::filesystem::path& dir) {
  const std::filesystem::path words = dir / "words.txt";
  std::ofstream(words) << "tea\neat\nate\nrat\nart\ntar\nstar\nrats\nsalt\nlast\nnote\ntone\nrole\nlore\n";
  std::ifstream in(std::string(QS_ASSETS_DIR) + "/scenes/Endless_new.json");
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json scene = nlohmann::json::parse(ss.str(), nullptr, false);
  if (scene.is_discarded()) std::abort();
  for (auto& o : scene["objects"]) {
    if (!o.contains("components")) continue;
    for (auto& c : o["components"])
      if (c.value("type", "") == "LetterPicker") c["dictionaryFile"] = words.string();
  }
  return scene.dump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path dir = qs::fuzz::PrepareFuzzWorld("restore");
  g_scene = SmallEndlessScene(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  const std::filesystem::path file = game::SaveManager::FilePath();
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::remove(game::SaveManager::SetAsidePath());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  game::SaveManager::ResetForTests();
  const bool accepted = [&] {
    auto d = game::SaveData::FromJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    return d && d->appVersion == std::string(game::SaveManager::APP_VERSION) && d->hadGridCells && d->bank &&
           d->availableWords;
  }();
  {
    World world;
    world.assetsDir = QS_ASSETS_DIR;
    world.time().SetFixedStep(1.0f / 60.0f);
    world.SetScreenSize({540, 960});
    world.RegisterSceneBuilder("Fuzz",
                               [](World& w) { SceneLoader::LoadSceneText(w, g_scene, "fuzz scene"); });
    world.LoadSceneImmediate("Fuzz");
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    game::GameManager* gm = game::GameManager::Instance();
    // An accepted run stays on disk until a newer one replaces it or it is lost.
    if (accepted && !Files::Exists(file) && !(gm && gm->IsGameFinished())) std::abort();
    if (!accepted && Files::Exists(file)) std::abort();
    if (!accepted && !Files::Exists(game::SaveManager::SetAsidePath()))
      std::abort();  // a rejected one is set aside
    if (gm)
      for (const auto& [cell, info] : gm->Grid())
        if (!gm->IsCellAllowed(cell)) std::abort();
  }
  game::SaveManager::ResetForTests();
  return 0;
}
