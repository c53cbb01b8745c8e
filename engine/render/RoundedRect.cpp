#include "engine/render/RoundedRect.h"

namespace qs {

bool RoundedRect::CacheMatches(const DrawContext& ctx, Rgba8 c) const {
  const MeshCache& k = cache_;
  if (!k.valid || k.pixelsPerUnit != ctx.pixelsPerUnit || k.width != width || k.height != height ||
      k.thickness != thickness || k.radii != cornerRadii || !(k.color == c))
    return false;
  for (int i = 0; i < 16; ++i)
    if (k.toPixels.m[i] != ctx.toPixels.m[i]) return false;
  return true;
}

void RoundedRect::Emit(DrawContext& ctx) const {
  if (width <= 0 || height <= 0) return;
  const Rgba8 color8 = Rgba8::From(color);
  RenderList& list = ctx.list;
  if (CacheMatches(ctx, color8)) {
    if (cache_.vertices.empty()) return;
    uint32_t base = 0;
    RenderVertex* dst = list.BeginMesh(0, uint32_t(cache_.vertices.size()), base);
    std::copy(cache_.vertices.begin(), cache_.vertices.end(), dst);
    list.AddTriangles(base, cache_.indices);
    return;
  }
  const size_t v0 = list.vertices.size(), i0 = list.indices.size();
  EmitFresh(ctx, color8);
  // Keep what was added: all of it sits in the last (untextured) command.
  MeshCache& k = cache_;
  k.valid = true;
  k.toPixels = ctx.toPixels;
  k.pixelsPerUnit = ctx.pixelsPerUnit;
  k.width = width;
  k.height = height;
  k.thickness = thickness;
  k.radii = cornerRadii;
  k.color = color8;
  k.vertices.assign(list.vertices.begin() + long(v0), list.vertices.end());
  k.indices.clear();
  if (list.indices.size() > i0) {
    const int first = int(list.commands.back().firstVertex);
    for (size_t i = i0; i < list.indices.size(); ++i) k.indices.push_back(first + list.indices[i] - int(v0));
  }
}

void RoundedRect::EmitFresh(DrawContext& ctx, Rgba8 c) const {
  const CornerRadii radii = FitRadii(cornerRadii, width, height);
  std::array<int, 4> segments;
  for (size_t i = 0; i < 4; ++i)
    segments[i] = radii[i] > 0 ? ArcSegments(radii[i] * ctx.pixelsPerUnit, kPi / 2) : 1;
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
