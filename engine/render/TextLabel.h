#pragma once
// World-space text: drawn from the shipped fonts at the em size `fontSize`
// (world units), aligned around its object's position, in its colour with
// alpha. Bounds are measured through the current TextMeasurer, so layout
// code gets the same answer headless as on screen (within a pixel or two of
// hinting).

#include <cstring>
#include <string>
#include <string_view>

#include "engine/render/Drawable.h"
#include "engine/render/InternedName.h"
#include "engine/render/TextMeasurer.h"
#include "engine/render/TextStyle.h"

namespace qs {

class TextLabel final : public Drawable {
 public:
  const char* TypeName() const override { return "TextLabel"; }

  TextStyle style;

  const std::string& text() const { return style.text; }
  // Into the memory the text had: a label whose text changes in play keeps
  // its room. t may be part of the text itself, hence the move. (Not
  // assign(pointer, size): GCC 12 at -O3 warns falsely there, -Wrestrict.)
  void SetText(std::string_view t) {
    const size_t n = t.size();
    if (n > style.text.size()) style.text.resize(n);  // then t is not part of it
    if (n > 0) std::memmove(style.text.data(), t.data(), n);
    style.text.resize(n);
  }

  // Width and height of the text in the label's own units (before the object's scale).
  Vec2 PreferredSize() const;
  // The text's box in the label's own units, placed by the alignment around the origin.
  Rect LocalBounds() const;
  // The axis-aligned box the text covers in world space (scale and rotation applied).
  Rect Bounds() const;

  void Emit(DrawContext& ctx) const override;

 private:
  InternedName fontId_;
};

// The text box of a style in its own units (em size = style.fontSize), placed around the origin by the
// alignment.
Rect AlignedTextBox(const TextStyle& style);

}  // namespace qs
