#pragma once
// A filled circle centred on its object, or a ring when thickness > 0 (the
// band lies inside the radius; a thickness of the radius or more fills it).

#include "engine/render/Drawable.h"

namespace qs {

class Disc : public Drawable {
 public:
  const char* TypeName() const override { return "Disc"; }

  float radius = 0.5f;
  float thickness = 0;

  void Emit(DrawContext& ctx) const override;
};

}  // namespace qs
