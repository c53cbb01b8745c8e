#include "engine/render/Triangle.h"

namespace qs {

void Triangle::Emit(DrawContext& ctx) const {
  ctx.points.resize(3);
  ctx.points[0] = ctx.Px(a);
  ctx.points[1] = ctx.Px(b);
  ctx.points[2] = ctx.Px(c);
  ctx.mesher.FillConvex(ctx.points, Rgba8::From(color));
}

}  // namespace qs
