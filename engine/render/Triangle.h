#pragma once
// A filled triangle through three points in the object's space (either order).

#include "engine/render/Drawable.h"

namespace qs {

class Triangle : public Drawable {
 public:
  const char* TypeName() const override { return "Triangle"; }

  Vec2 a{-0.5f, -0.5f};
  Vec2 b{0.5f, -0.5f};
  Vec2 c{0, 0.5f};

  void Emit(DrawContext& ctx) const override;
};

}  // namespace qs
