#pragma once
// Binds a control of the level mode to what it does: a screen button on the
// same object (its click) or a world object with a collider (a click on it).
// The actions: the next or previous level through the screen fader, a scene
// by name (the way back to the endless game), the current level again, and
// the end panel's play-again.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace qs {
class Button;
}

namespace qs::game {

enum class LevelMenuAction : int32_t {
  NextLevel = 0,
  PreviousLevel = 1,
  LoadScene = 2,
  ReloadLevel = 3,
  PlayAgain = 4
};

class LevelMenuButton : public Component {
 public:
  const char* TypeName() const override { return "LevelMenuButton"; }
  void ReadFields(FieldReader& f);

  LevelMenuAction action = LevelMenuAction::NextLevel;
  std::string sceneName;  // for LoadScene

  void Perform();

  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick() override;

 private:
  Ref<Button> button_;
  int listener_ = 0;
};

}  // namespace qs::game
