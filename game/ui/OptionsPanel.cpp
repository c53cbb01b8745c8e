#include "game/ui/OptionsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/PointerDispatcher.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/NameSearch.h"

namespace qs::game {

OptionsPanel* OptionsPanel::Instance() { return SingleInstance<OptionsPanel>::Get(); }

void OptionsPanel::ReadFields(FieldReader& f) {
  f.ObjectRef("content", content).ObjectRef("backdrop", backdrop);
}

void OptionsPanel::Awake() {
  if (!SingleInstance<OptionsPanel>::ClaimOrDestroyComponent(*this)) return;
  if (!content)
    if (GameObject* c = FindFirstNamed(gameObject(), {"Content"})) content = c->GetRef();
  if (!backdrop)
    if (GameObject* root = content.get())
      if (GameObject* b = FindFirstNamed(*root, {"Backdrop"})) backdrop = b->GetRef();
  if (GameObject* c = content.get()) c->SetActive(false);
}

void OptionsPanel::OnDestroy() { SingleInstance<OptionsPanel>::Release(*this); }

void OptionsPanel::Open() {
  if (open_) return;
  if (GameObject* c = content.get()) c->SetActive(true);
  open_ = true;
  pressedOnBackdrop_ = false;
}

void OptionsPanel::Close() {
  if (!open_) return;
  open_ = false;
  if (GameObject* c = content.get()) c->SetActive(false);
}

void OptionsPanel::Update() {
  if (!open_) return;
  const EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  if (!ui || !ui->IsMenuOpen() || ui->IsGameOverVisible()) {
    Close();
    return;
  }
  // A tap that goes down and comes up on the backdrop (outside the card and
  // its switches) closes the card.
  const Input& in = world().input();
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
