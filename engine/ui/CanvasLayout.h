#pragma once
// Lays out a canvas's elements for one frame. All layout rectangles live in
// one unscaled space (canvas units, origin at the canvas's bottom-left); each
// element also carries the scale its own and its parents' local scales add,
// as canvas = offset + scale * layout.

#include <vector>

#include "engine/core/Math.h"

namespace qs {

class Canvas;
class GameObject;
class World;

struct UiElement {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  Rect layout;        // unscaled rectangle
  Vec2 offset{0, 0};  // canvas = offset + scale * layout point
  Vec2 scale{1, 1};

  Rect CanvasRect() const {
    return {offset.x + scale.x * layout.x, offset.y + scale.y * layout.y, layout.w * scale.x,
            layout.h * scale.y};
  }
};

// Enabled canvases on active objects, in drawing order (sortingOrder, then
// creation), into out (its memory reused).
void CanvasesInDrawOrder(World& world, std::vector<Canvas*>& out);

// The lists a walk over the canvases works in, kept by whoever walks them
// every frame so that a frame allocates nothing once they have grown.
struct CanvasScratch {
  std::vector<Canvas*> canvases;
  std::vector<UiElement> elements;
};

// The canvas's active elements in drawing order (parents before children,
// siblings in order), without the canvas's own object. Nested canvases are
// left out: they are roots of their own.
void LayoutCanvas(const Canvas& canvas, std::vector<UiElement>& out);

// One element's layout, walking up from it to its canvas (false when it has none).
bool LayoutElement(const GameObject& object, UiElement& out);

}  // namespace qs
