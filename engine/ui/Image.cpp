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
    ctx.mesher.TexturedQuad(spriteId_.Of(TextureNames(), sprite), corners, uvs, c);
    return;
  }
  MeshCache& k = cache_;
  RenderList& list = ctx.list;
  if (k.valid && k.pixelRect == r && k.pixelsPerUnit == ctx.pixelsPerUnit && k.screen == list.screenSize &&
      k.radii == cornerRadii && k.outline == outline && k.color == c) {
    if (k.vertices.empty()) return;  // nothing was drawn (off screen or clear)
    uint32_t base;
    RenderVertex* v = list.BeginMesh(0, uint32_t(k.vertices.size()), base);
    std::copy(k.vertices.begin(), k.vertices.end(), v);
    list.AddTriangles(base, k.indices);
    return;
  }
  const size_t v0 = list.vertices.size(), i0 = list.indices.size();
  EmitShape(ctx, c);
  k.valid = true;
  k.pixelRect = r;
  k.pixelsPerUnit = ctx.pixelsPerUnit;
  k.screen = list.screenSize;
  k.radii = cornerRadii;
  k.outline = outline;
  k.color = c;
  k.vertices.assign(list.vertices.begin() + long(v0), list.vertices.end());
  k.indices.assign(list.indices.begin() + long(i0), list.indices.end());
  // What was added sits at the end of the last command, after `base` of its vertices.
  if (!k.vertices.empty()) {
    const int base = int(v0 - list.commands.back().firstVertex);
    for (int& i : k.indices) i -= base;
  }
}

void Image::EmitShape(UiDrawContext& ctx, Rgba8 c) const {
  const Rect r = ctx.pixelRect;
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
