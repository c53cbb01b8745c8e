#include "engine/render/Line.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShapeContours.h"

namespace qs {

void Line::Emit(DrawContext& ctx) const {
  if (thickness <= 0) return;
  const Vec2 a = ctx.Px(start), b = ctx.Px(end);
  float widthPx = thickness * ctx.pixelsPerUnit;
  Color col = color;
  if (widthPx < 1) {
    col.a *= widthPx;
    widthPx = 1;
  }
  const float hw = widthPx * 0.5f;
  ctx.points.clear();
  const Vec2 d = b - a;
  const float len = d.Length();
  if (roundCaps) {
    AppendCapsule(ctx.points, a, b, hw, ArcSegments(hw, kPi));
  } else {
    if (len <= 1e-4f) return;
    const Vec2 n{-d.y / len * hw, d.x / len * hw};
    ctx.points.resize(4);
    ctx.points[0] = a - n;
    ctx.points[1] = b - n;
    ctx.points[2] = b + n;
    ctx.points[3] = a + n;
  }
  ctx.mesher.FillConvex(ctx.points, Rgba8::From(col));
}

}  // namespace qs
