#pragma once
// A control that reports a click: pressed on it and released over it. While
// pressed, and while not interactable, it tints the graphic on its own
// object. A button that is not interactable still catches the pointer (its
// graphic is there) but never clicks.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace qs {

class Button final : public Component {
 public:
  const char* TypeName() const override { return "Button"; }

  bool interactable = true;
  Color normalColor = Color::White();
  Color pressedColor{0.82f, 0.82f, 0.82f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  UiEvent onClick;

  bool IsPressed() const { return pressed_; }
  // Runs the click listeners, as a tap on an interactable button would.
  void Click();

  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;

 private:
  friend class CanvasInput;
  void SetPressed(bool p);
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace qs
