#pragma once
// Text on a canvas element, aligned inside the element's rectangle; its em
// size is in canvas units. Not a raycast target unless asked, so a label on
// a button lets the press through to the button's image.

#include "engine/render/InternedName.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/UiGraphic.h"

namespace qs {

class UiText : public UiGraphic {
 public:
  const char* TypeName() const override { return "UiText"; }
  UiText() {
    raycastTarget = false;
    style.fontSize = 48;
  }

  TextStyle style;

  void SetText(std::string t) { style.text = std::move(t); }
  const std::string& text() const { return style.text; }
  // Width and height in canvas units.
  Vec2 PreferredSize() const;

  void EmitUi(UiDrawContext& ctx) const override;

 private:
  InternedName fontId_;
};

}  // namespace qs
