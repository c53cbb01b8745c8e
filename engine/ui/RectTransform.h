#pragma once
// Where an element of a screen canvas sits: anchors (fractions of the parent
// rectangle, min and max), a pivot (fraction of the element's own rectangle),
// the pivot's offset from the anchors and the size beyond what the anchors
// span. Units are the canvas's reference units, origin bottom-left, y up.
// The object's local scale (x, y) scales the element and its children about
// its pivot, so the usual scale tweens work on buttons too.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qs {

class Canvas;

class RectTransform final : public Component {
 public:
  const char* TypeName() const override { return "RectTransform"; }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rectangle within a parent rectangle (both unscaled, parent's units).
  Rect RectIn(const Rect& parent) const;
  // Fills the parent: anchors 0..1, no offset, no extra size.
  void Stretch();

  // The canvas this element belongs to (the nearest one up the hierarchy), or nullptr.
  Canvas* GetCanvas() const;
  // The element's rectangle in canvas units, parents' layout and scales applied.
  Rect CanvasRect() const;
  // The same in pixels of the drawable area.
  Rect ScreenRect() const;
};

}  // namespace qs
