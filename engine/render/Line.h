#pragma once
// A straight stroke between two points in the object's space, with flat or
// round ends. The thickness scales with the object's larger axis; strokes
// thinner than a pixel are drawn one pixel wide and fainter.

#include "engine/render/Drawable.h"

namespace qs {

class Line : public Drawable {
 public:
  const char* TypeName() const override { return "Line"; }

  Vec2 start{0, 0};
  Vec2 end{1, 0};
  float thickness = 0.1f;
  bool roundCaps = false;

  void Emit(DrawContext& ctx) const override;
};

}  // namespace qs
