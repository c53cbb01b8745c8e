#include "engine/render/RoundedRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SharedShapeMeshes.h"

namespace qs {

RoundedRect::CacheFit RoundedRect::Fit(const DrawContext& ctx) const {
  MeshCache& k = cache_;
  if (!k.valid || k.pixelsPerUnit != ctx.pixelsPerUnit || k.width != width || k.height != height ||
      k.thickness != thickness || k.radii != cornerRadii)
    return CacheFit::None;
  // Most shapes have not moved at all: the same bits are the same matrix
  // (the float comparisons below would only add that -0 equals 0).
  if (std::memcmp(k.toPixels.m, ctx.toPixels.m, sizeof k.toPixels.m) == 0 && k.source == color)
    return CacheFit::Same;
  for (int i = 0; i < 12; ++i)
    if (k.toPixels.m[i] != ctx.toPixels.m[i]) return CacheFit::None;
  if (k.toPixels.m[15] != ctx.toPixels.m[15]) return CacheFit::None;
  if (!(k.source == color) && !Recolour()) return CacheFit::None;
  if (k.toPixels.m[12] == ctx.toPixels.m[12] && k.toPixels.m[13] == ctx.toPixels.m[13] &&
      k.toPixels.m[14] == ctx.toPixels.m[14])
    return CacheFit::Same;
  // Only moved: the same mesh, shifted, as long as it stays wholly on screen
  // (culling decides near the edges, and a mesh culled before is empty).
  if (k.vertices.empty()) return CacheFit::None;
  const Vec2 d{ctx.toPixels.m[12] - k.toPixels.m[12], ctx.toPixels.m[13] - k.toPixels.m[13]};
  const Vec2 s = ctx.list.screenSize;
  const Vec2 lo = k.lo + d, hi = k.hi + d;
  return (lo.x >= 0 && lo.y >= 0 && hi.x <= s.x && hi.y <= s.y) ? CacheFit::Moved : CacheFit::None;
}

bool RoundedRect::Recolour() const {
  // Every vertex of the mesh has the colour's red, green and blue; its alpha
  // depends only on the colour's alpha and the shape (solid, fringe,
  // hairline). So a new colour of the same alpha only repaints the kept mesh
  // (a highlight, a tint), and the result is the mesh made afresh.
  MeshCache& k = cache_;
  const Rgba8 c = Rgba8::From(color);
  if (c.a != k.color.a) return false;
  if (!(c == k.color))
    for (RenderVertex& v : k.vertices) {
      v.color.r = c.r;
      v.color.g = c.g;
      v.color.b = c.b;
    }
  k.source = color;
  k.color = c;
  return true;
}

void RoundedRect::ReserveKept(float restPx, float headroom) const {
  if (!(restPx > 0) || !std::isfinite(restPx) || !(width > 0) || !(height > 0)) return;
  const size_t most =
      4 * size_t(ArcSegments(std::min(width, height) * 0.5f * restPx * headroom, kPi / 2) + 1);
  auto reserveFor = [](auto& kept, size_t n) {
    if (kept.capacity() < n) kept.reserve(std::max(n, 2 * kept.capacity()));
  };
  reserveFor(cache_.vertices, Filled() ? 2 * most : 4 * most);
  reserveFor(cache_.indices, Filled() ? 9 * most : 18 * most);
}

void RoundedRect::ReserveAhead() {
  // What the first draw would reserve, through the first camera that sees
  // this shape: the end-of-run cover and other shapes that wait hidden then
  // show with their memory already there.
  const GameObject& o = gameObject();
  static thread_local std::vector<Camera*> cameras;  // kept: copies made in play come here too
  world().AllCameras(cameras);
  for (const Camera* cam : cameras) {
    if (!cam->SeesLayer(o.layer())) continue;
    const Rect r = cam->ViewRect();
    const Vec2 screen = world().ScreenSize();
    if (r.w <= 0 || r.h <= 0) return;
    const float cameraPx = std::max(screen.x / r.w, screen.y / r.h);
    const Vec3 scale = o.LossyScale();
    const float px = cameraPx * std::max(std::abs(scale.x), std::abs(scale.y));
    // Half as large again: marks and tiles grow a little when the board
    // does, and that should not cost each of them a move to new memory in
    // that frame.
    ReserveKept(std::max(px, 1.25f * cameraPx), 1.5f);
    return;
  }
}

void RoundedRect::Emit(DrawContext& ctx) const {
  if (width <= 0 || height <= 0) return;
  RenderList& list = ctx.list;
  // Every rectangle's mesh starts a command of its own, fresh or kept, so a
  // kept mesh goes in as it is and a frame of kept meshes is the same list
  // as the frame that made them.
  list.StartMesh(0);
  switch (Fit(ctx)) {
    case CacheFit::Moved: {
      MeshCache& k = cache_;
      const Vec2 d{ctx.toPixels.m[12] - k.toPixels.m[12], ctx.toPixels.m[13] - k.toPixels.m[13]};
      for (RenderVertex& v : k.vertices) v.pos = v.pos + d;
      k.lo = k.lo + d;
      k.hi = k.hi + d;
      k.toPixels = ctx.toPixels;
      [[fallthrough]];
    }
    case CacheFit::Same:
      list.AppendKeptMesh(cache_.vertices, cache_.indices);
      return;
    case CacheFit::None:
      break;
  }
  const Rgba8 color8 = Rgba8::From(color);
  MeshCache& k = cache_;
  k.valid = true;
  k.toPixels = ctx.toPixels;
  k.pixelsPerUnit = ctx.pixelsPerUnit;
  k.width = width;
  k.height = height;
  k.thickness = thickness;
  k.radii = cornerRadii;
  k.source = color;
  k.color = color8;
  // Room for the largest mesh this rectangle can have at this pixel size
  // (every corner at its largest radius), or at its size at a world scale
  // of 1 (and a quarter beyond, for an overshoot), where a tween that pops a
  // shape in from nothing brings it: radius and scale tweens then do not
  // regrow the kept mesh frame after frame. A shape that grows beyond that
  // doubles its room, so it grows a few times only.
  ReserveKept(std::max(ctx.pixelsPerUnit, 1.25f * ctx.cameraPixelsPerUnit));
  SharedShapeMeshes::Key look;
  if (ctx.sharedMeshes) {
    look = {width,     height,
            thickness, cornerRadii,
            color8,    {ctx.toPixels.m[0], ctx.toPixels.m[1], ctx.toPixels.m[4], ctx.toPixels.m[5]}};
    if (TakeShared(ctx, look)) {
      list.AppendKeptMesh(k.vertices, k.indices);
      return;
    }
  }
  const size_t v0 = list.vertices.size(), i0 = list.indices.size();
  const uint32_t base = list.commands.back().vertexCount;
  EmitFresh(ctx, color8);
  // Keep what was added: all of it sits in the last (untextured) command.
  k.vertices.assign(list.vertices.begin() + long(v0), list.vertices.end());
  k.indices.assign(list.indices.begin() + long(i0), list.indices.end());
  if (base != 0)
    for (int& i : k.indices) i -= int(base);
  if (k.vertices.empty()) return;  // culled or clear: nothing to share either
  k.lo = k.hi = k.vertices.front().pos;
  for (const RenderVertex& v : k.vertices) {
    k.lo = {std::min(k.lo.x, v.pos.x), std::min(k.lo.y, v.pos.y)};
    k.hi = {std::max(k.hi.x, v.pos.x), std::max(k.hi.y, v.pos.y)};
  }
  if (ctx.sharedMeshes)
    ctx.sharedMeshes->Add(look, {ctx.toPixels.m[12], ctx.toPixels.m[13]}, k.lo, k.hi, k.vertices, k.indices);
}

bool RoundedRect::TakeShared(const DrawContext& ctx, const SharedShapeMeshes::Key& look) const {
  const SharedShapeMeshes::Mesh* m = ctx.sharedMeshes->Find(look);
  if (!m) return false;
  // The same rule as for a shape that moved: shifted, it must stay wholly
  // on screen, since near the edges culling decides.
  const Vec2 d{ctx.toPixels.m[12] - m->origin.x, ctx.toPixels.m[13] - m->origin.y};
  const Vec2 s = ctx.list.screenSize, lo = m->lo + d, hi = m->hi + d;
  if (!(lo.x >= 0 && lo.y >= 0 && hi.x <= s.x && hi.y <= s.y)) return false;
  MeshCache& k = cache_;
  k.vertices = m->vertices;
  for (RenderVertex& v : k.vertices) v.pos = v.pos + d;
  k.indices = m->indices;
  k.lo = lo;
  k.hi = hi;
  return true;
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
