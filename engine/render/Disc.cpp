#include "engine/render/Disc.h"

#include <algorithm>

#include "engine/render/ShapeContours.h"

namespace qs {

void Disc::Emit(DrawContext& ctx) const {
  if (radius <= 0) return;
  const int segments = std::max(12, ArcSegments(radius * ctx.pixelsPerUnit, 2 * kPi));
  const Rgba8 c = Rgba8::From(color);
  ctx.points.clear();
  AppendCircle(ctx.points, {0, 0}, radius, segments);
  ctx.ToPixels(ctx.points);
  if (thickness <= 0 || thickness >= radius) {
    ctx.mesher.FillConvex(ctx.points, c);
    return;
  }
  ctx.points2.clear();
  AppendCircle(ctx.points2, {0, 0}, radius - thickness, segments);
  ctx.ToPixels(ctx.points2);
  ctx.mesher.FillBand(ctx.points, ctx.points2, c);
}

}  // namespace qs
