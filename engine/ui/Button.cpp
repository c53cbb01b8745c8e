/*
 * Fires the click listeners and pushes the colour for the current state onto the graphics of the
 * button's own object.
 */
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
  // Not interactable is tested first, so it outranks a held press.
  const Color tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
  gameObject().ForEachComponent<UiGraphic>([&](UiGraphic& g) { g.SetTint(tint); });
}

void Button::OnDisable() {
  pressed_ = false;
  gameObject().ForEachComponent<UiGraphic>([](UiGraphic& g) { g.SetTint(Color::White()); });
}

}  // namespace qs
