#pragma once
// Something a canvas element shows: an image or a text. Graphics that are
// raycast targets catch the pointer (a press on them does not reach the
// world); a button tints the graphic on its own object while pressed or
// not interactable.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShapeMesher.h"

namespace qs {

class FieldReader;

struct UiDrawContext {
  RenderList& list;
  ShapeMesher& mesher;
  Rect pixelRect;      // the element's rectangle in pixels
  Vec2 pixelsPerUnit;  // pixels per canvas unit along x and y (canvas scale and element scales)
  std::vector<Vec2>& points;
  std::vector<Vec2>& points2;
};

class UiGraphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  // The colour drawn: the graphic's own times the button tint.
  Color DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
  }
  void SetTint(Color t) { tint_ = t; }

  virtual void EmitUi(UiDrawContext& ctx) const = 0;
  static void ReadCommonFields(UiGraphic& g, FieldReader& f);

 private:
  Color tint_ = Color::White();
};

}  // namespace qs
