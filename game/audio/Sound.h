#pragma once
// A screen button that switches sound effects and music together and shows
// the combined state by the colours of two images. Its click (the button on
// its own object) toggles; without a sound manager it does nothing.

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qs {
class Image;
}

namespace qs::game {

class Sound : public Component {
 public:
  const char* TypeName() const override { return "Sound"; }
  void ReadFields(FieldReader& f);

  Ref<Image> parentImage, childImage;
  Color parentColorOn{0.5f, 0.5f, 0.5f, 1};
  Color childColorOn{1, 1, 1, 1};
  Color parentColorOff{0.5f, 0.5f, 0.5f, 1};
  Color childColorOff{0.5f, 0.5f, 0.5f, 1};

  bool IsSoundOn() const { return isSoundOn; }
  void ToggleSound();
  void UpdateVisuals();

  void Start() override;
  void OnDestroy() override;

 private:
  bool isSoundOn = false;
  int clickListener_ = 0;
};

void RegisterSoundButton();

}  // namespace qs::game
