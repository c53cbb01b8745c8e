#include "game/levels/GameInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/levels/LevelManager.h"

namespace qs::game {

void GameInitializer::ReadFields(FieldReader& f) {
  f("loadLastLevelOnStart", loadLastLevelOnStart)("levelScenePrefix", levelScenePrefix);
}

void GameInitializer::Start() {
  const int n = loadLastLevelOnStart ? Settings().GetInt(LevelManager::LastPlayedLevelPrefsKey, 1) : 1;
  const std::string name = LevelManager::LevelSceneName(levelScenePrefix, n);
  Log::Info("[GameInitializer] Inicjalizacja gry. Ładowanie sceny: " + name);
  world().LoadScene(name);
}

}  // namespace qs::game
