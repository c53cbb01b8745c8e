#include "game/ui/OptionsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/PointerDispatcher.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/ui/NameSearch.h"

namespace qs::game {

OptionsPanel* OptionsPanel::Instance() { return SingleInstance<OptionsPanel>::Get(); }

void OptionsPanel::ReadFields(FieldReader& f) {
  ReadCommonFields(f);
  f.ObjectRef("backdrop", backdrop);
}

void OptionsPanel::Awake() {
  if (!SingleInstance<OptionsPanel>::ClaimOrDestroyComponent(*this)) return;
  MenuCard::Awake();
  if (!backdrop)
    if (GameObject* root = content.get())
      if (GameObject* b = FindFirstNamed(*root, {"Backdrop"})) backdrop = b->GetRef();
}

void OptionsPanel::OnDestroy() { SingleInstance<OptionsPanel>::Release(*this); }

void OptionsPanel::WhileOpen(const Input& in) {
  GameObject* hit =
      (in.PointerPressed() || in.PointerReleased()) ? PointerDispatcher::HitUnderPointer(world()) : nullptr;
  const bool onBackdrop = hit && hit == backdrop.get();
  if (in.PointerPressed()) pressedOnBackdrop_ = onBackdrop;
  if (in.PointerReleased()) {
    if (pressedOnBackdrop_ && onBackdrop) {
      SoundManager::Play(SfxID::ButtonUp, 1);
      Close();
    }
    pressedOnBackdrop_ = false;
  }
}

void RegisterOptionsPanel() { ComponentRegistry::Get().Register<OptionsPanel>("OptionsPanel"); }

}  // namespace qs::game
