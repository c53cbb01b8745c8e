#include "engine/render/Drawable.h"

#include <algorithm>

#include "engine/core/FieldReader.h"

namespace qs {

float DrawContext::PixelsPerUnit(const Mat4& m) {
  const Vec3 x = m.TransformVector({1, 0, 0}), y = m.TransformVector({0, 1, 0});
  return std::max(x.xy().Length(), y.xy().Length());
}

void Drawable::ReadCommonFields(Drawable& d, FieldReader& f) {
  f("sortingLayer", d.sortingLayer)("sortingOrder", d.sortingOrder)("color", d.color);
}

}  // namespace qs
