#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/NameTable.h"

namespace qs {

void Image::EmitUi(UiDrawContext& ctx) const {
  const Rect r = ctx.pixelRect;
  if (r.w <= 0 || r.h <= 0) return;
  const Rgba8 c = Rgba8::From(DrawColor());
  if (!sprite.empty()) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.mesher.TexturedQuad(TextureNames().Intern(sprite), corners, uvs, c);
    return;
  }
  // Radii and outline follow the smaller of the two axis scales.
  const float k = std::min(ctx.pixelsPerUnit.x, ctx.pixelsPerUnit.y);
  CornerRadii radii = cornerRadii;
  for (float& v : radii) v *= k;
  radii = FitRadii(radii, r.w, r.h);
  std::array<int, 4> segments;
  for (size_t i = 0; i < 4; ++i) segments[i] = ArcSegments(radii[i], kPi / 2);
  const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  ctx.points.clear();
  AppendRoundedRect(ctx.points, centre, r.w, r.h, radii, segments);
  const float t = outline * k;
  if (t <= 0 || 2 * t >= std::min(r.w, r.h)) {
    ctx.mesher.FillConvex(ctx.points, c);
    return;
  }
  ctx.points2.clear();
  AppendRoundedRectInset(ctx.points2, centre, r.w, r.h, radii, segments, t);
  ctx.mesher.FillBand(ctx.points, ctx.points2, c);
}

}  // namespace qs
