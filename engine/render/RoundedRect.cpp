#include "engine/render/RoundedRect.h"

namespace qs {

void RoundedRect::Emit(DrawContext& ctx) const {
  if (width <= 0 || height <= 0) return;
  const CornerRadii radii = FitRadii(cornerRadii, width, height);
  std::array<int, 4> segments;
  for (size_t i = 0; i < 4; ++i)
    segments[i] = radii[i] > 0 ? ArcSegments(radii[i] * ctx.pixelsPerUnit, kPi / 2) : 1;
  const Rgba8 c = Rgba8::From(color);
  ctx.points.clear();
  AppendRoundedRect(ctx.points, {0, 0}, width, height, radii, segments);
  ctx.ToPixels(ctx.points);
  if (Filled()) {
    ctx.mesher.FillConvex(ctx.points, c);
    return;
  }
  ctx.points2.clear();
  AppendRoundedRectInset(ctx.points2, {0, 0}, width, height, radii, segments, thickness);
  ctx.ToPixels(ctx.points2);
  ctx.mesher.FillBand(ctx.points, ctx.points2, c);
}

}  // namespace qs
