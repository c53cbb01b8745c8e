#pragma once
// World-space text: drawn from the shipped fonts at the em size `fontSize`
// (world units), aligned around its object's position, in its colour with
// alpha. Bounds are measured through the current TextMeasurer, so layout
// code gets the same answer headless as on screen (within a pixel or two of
// hinting).

#include <string>
#include <string_view>

#include "engine/render/Drawable.h"
#include "engine/render/TextMeasurer.h"
#include "engine/render/TextStyle.h"

namespace qs {

class TextLabel final : public Drawable {
 public:
  const char* TypeName() const override { return "TextLabel"; }

  TextStyle style;

  const std::string& text() const { return style.text; }
  // Into the memory the text had: a label whose text changes in play keeps its room.
  void SetText(std::string_view t) { style.text.assign(t.data(), t.size()); }

  // Width and height of the text in the label's own units (before the object's scale).
  Vec2 PreferredSize() const;
  // The text's box in the label's own units, placed by the alignment around the origin.
  Rect LocalBounds() const;
  // The axis-aligned box the text covers in world space (scale and rotation applied).
  Rect Bounds() const;

  void Emit(DrawContext& ctx) const override;
};

// The text box of a style in its own units (em size = style.fontSize), placed around the origin by the
// alignment.
Rect AlignedTextBox(const TextStyle& style);

}  // namespace qs
