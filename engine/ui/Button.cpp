#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiGraphic.h"

namespace qs {

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::SetPressed(bool p) {
  pressed_ = p;
  ApplyTint();
}

void Button::ApplyTint() {
  const Color tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
  for (UiGraphic* g : gameObject().GetComponents<UiGraphic>()) g->SetTint(tint);
}

void Button::OnDisable() {
  pressed_ = false;
  for (UiGraphic* g : gameObject().GetComponents<UiGraphic>()) g->SetTint(Color::White());
}

}  // namespace qs
