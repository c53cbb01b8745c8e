#pragma once
// A click "punch" for a screen button: the button's scale springs out and
// settles back to its rest value.

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace qs {
class Button;
}

namespace qs::game {

class AnimatedButton : public Component {
 public:
  const char* TypeName() const override { return "AnimatedButton"; }
  void ReadFields(FieldReader& f);

  float clickAnimationStrength = 0.1f;
  float clickAnimationDuration = 0.2f;

  void PlayClickAnimation();
  // Listens to the button's clicks again, for when another component has
  // replaced every listener of the button (a second call adds nothing).
  void Rebind();

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Button> _button;
  int listener_ = 0;
};

}  // namespace qs::game
