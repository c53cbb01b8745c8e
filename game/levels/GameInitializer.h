#pragma once
// A start-up component: on its first frame it loads the last played level
// scene by name (or level 1). It does not ask the level manager and does not
// check that the scene exists; the load itself reports an unknown scene.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"

namespace qs::game {

class GameInitializer : public Component {
 public:
  const char* TypeName() const override { return "GameInitializer"; }
  void ReadFields(FieldReader& f);

  bool loadLastLevelOnStart = true;
  std::string levelScenePrefix = "Level_";  // the same prefix as the level manager's

  void Start() override;
};

}  // namespace qs::game
