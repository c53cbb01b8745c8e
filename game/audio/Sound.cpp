#include "game/audio/Sound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"

namespace qs::game {

void Sound::ReadFields(FieldReader& f) {
  f.ComponentRef("parentImage", parentImage);
  f.ComponentRef("childImage", childImage);
  f("parentColorOn", parentColorOn)("childColorOn", childColorOn)("parentColorOff", parentColorOff)(
      "childColorOff", childColorOff);
}

void Sound::Start() {
  if (Button* b = gameObject().GetComponent<Button>()) {
    Ref<Sound> self = RefTo<Sound>();
    clickListener_ = b->onClick.AddListener([self] {
      if (Sound* s = self.get()) s->ToggleSound();
    });
  }
  SoundManager* sm = SoundManager::I();
  if (!sm) return;
  isSoundOn = sm->GetIsSoundOn();
  UpdateVisuals();
}

void Sound::OnDestroy() {
  if (Button* b = gameObject().GetComponent<Button>()) b->onClick.RemoveListener(clickListener_);
}

void Sound::ToggleSound() {
  SoundManager* sm = SoundManager::I();
  if (!sm) return;
  sm->ToggleSound();
  // What the manager now has, rather than a flip of the last shown state:
  // the menu's own switches may have changed one of the two meanwhile.
  isSoundOn = sm->GetIsSoundOn();
  UpdateVisuals();
}

void Sound::UpdateVisuals() {
  if (Image* p = parentImage.get()) p->color = isSoundOn ? parentColorOn : parentColorOff;
  if (Image* c = childImage.get()) c->color = isSoundOn ? childColorOn : childColorOff;
}

void RegisterSoundButton() { ComponentRegistry::Get().Register<Sound>("Sound"); }

}  // namespace qs::game
