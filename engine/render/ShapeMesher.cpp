#include "engine/render/ShapeMesher.h"

#include <algorithm>
#include <cmath>

namespace qs {
namespace {

constexpr float kHalfFeather = 0.5f;
// Mitres at sharp tips are capped at twice the normal length, so a thin
// triangle's fringe cannot grow a long spike.
constexpr float kMaxInvLen2 = 4.0f;
constexpr float kSamePoint2 = 1e-8f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Normalized(Vec2 v) {
  const float l = v.Length();
  return l > 0 ? v / l : Vec2{0, 0};
}
Rgba8 Faded(Rgba8 c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

float SignedArea2(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

void ComputeOutwardNormals(std::span<const Vec2> p, std::vector<Vec2>& out) {
  const size_t n = p.size();
  out.assign(n, Vec2{0, 0});
  if (n < 3) return;
  const float sign = SignedArea2(p) >= 0 ? 1.0f : -1.0f;
  auto diff2 = [&](size_t a, size_t b) {
    const Vec2 d = p[a] - p[b];
    return Dot(d, d);
  };
  auto before = [n](size_t i) { return i == 0 ? n - 1 : i - 1; };
  auto after = [n](size_t i) { return i + 1 == n ? 0 : i + 1; };
  // The edge into a point is nearly always the edge out of the point before
  // it, already normalised there: it is carried over rather than worked out
  // again (the same expression, so the same bits).
  Vec2 carried{0, 0};
  size_t carriedTo = n;  // the point `carried` leads into; n: none
  for (size_t i = 0; i < n; ++i) {
    size_t prev = before(i), next = after(i);
    for (size_t k = 0; k < n && diff2(prev, i) < kSamePoint2; ++k) prev = before(prev);
    for (size_t k = 0; k < n && diff2(next, i) < kSamePoint2; ++k) next = after(next);
    const Vec2 e0 = carriedTo == i && prev + 1 == i ? carried : Normalized(p[i] - p[prev]);
    const Vec2 e1 = Normalized(p[next] - p[i]);
    carried = e1;
    carriedTo = next;
    // Outward of a counter-clockwise edge direction (x, y) is (y, -x).
    const Vec2 n0{e0.y * sign, -e0.x * sign}, n1{e1.y * sign, -e1.x * sign};
    Vec2 dm = (n0 + n1) * 0.5f;
    const float d2 = Dot(dm, dm);
    if (d2 > 1e-6f) dm *= std::min(1.0f / d2, kMaxInvLen2);
    out[i] = dm;
  }
}

bool ShapeMesher::OffScreen(std::span<const Vec2> p) const {
  if (p.empty()) return true;
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& v : p) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  const Vec2 s = list_.screenSize;
  constexpr float m = 2;
  return x1 < -m || y1 < -m || x0 > s.x + m || y0 > s.y + m;
}

void ShapeMesher::FillConvex(std::span<const Vec2> p, Rgba8 color) {
  const size_t n = p.size();
  if (n < 3 || color.a == 0 || OffScreen(p)) return;
  std::vector<Vec2>& normals = scratch_.normals;
  ComputeOutwardNormals(p, normals);
  // Inner ring (solid) at 0..n-1, outer ring (faded) at n..2n-1.
  uint32_t base;
  RenderVertex* v = list_.BeginMesh(0, uint32_t(2 * n), base);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 off = normals[i] * kHalfFeather;
    v[i] = {p[i] - off, color, {}};
    v[n + i] = {p[i] + off, Faded(color), {}};
  }
  // A fan over the solid ring, then two triangles per edge for the fringe.
  const int N = int(n), b = int(base);
  int* idx = list_.AddIndices(uint32_t(3 * (N - 2) + 6 * N));
  for (int i = 1; i + 1 < N; ++i, idx += 3) {
    idx[0] = b;
    idx[1] = b + i;
    idx[2] = b + i + 1;
  }
  for (int i = 0; i < N; ++i, idx += 6) {
    const int j = i + 1 == N ? 0 : i + 1;
    idx[0] = b + i;
    idx[1] = b + j;
    idx[2] = b + N + j;
    idx[3] = b + i;
    idx[4] = b + N + j;
    idx[5] = b + N + i;
  }
}

void ShapeMesher::FillBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Rgba8 color) {
  const size_t n = outer.size();
  if (n < 3 || inner.size() != n || color.a == 0 || OffScreen(outer)) return;
  std::vector<Vec2>& normals = scratch_.normals;
  std::vector<Vec2>& normals2 = scratch_.normals2;
  ComputeOutwardNormals(outer, normals);
  ComputeOutwardNormals(inner, normals2);
  // Four rings: outer faded, outer solid, inner solid, inner faded.
  uint32_t base;
  RenderVertex* v = list_.BeginMesh(0, uint32_t(4 * n), base);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 o = outer[i], q = inner[i];
    const float width = (o - q).Length();
    if (width >= 2 * kHalfFeather) {
      v[i] = {o + normals[i] * kHalfFeather, Faded(color), {}};
      v[n + i] = {o - normals[i] * kHalfFeather, color, {}};
      v[2 * n + i] = {q + normals2[i] * kHalfFeather, color, {}};
      v[3 * n + i] = {q - normals2[i] * kHalfFeather, Faded(color), {}};
    } else {
      // A hairline: one pixel wide around the middle, as opaque as the band is wide.
      const Vec2 mid = (o + q) * 0.5f;
      Rgba8 c = color;
      c.a = uint8_t(std::lround(color.a * std::max(width, 0.0f)));
      v[i] = {mid + normals[i] * kHalfFeather, Faded(c), {}};
      v[n + i] = {mid, c, {}};
      v[2 * n + i] = {mid, c, {}};
      v[3 * n + i] = {mid - normals2[i] * kHalfFeather, Faded(c), {}};
    }
  }
  const int N = int(n);
  int* idx = list_.AddIndices(uint32_t(3 * 6 * N));
  auto strip = [&](int ringA, int ringB) {
    const int a = int(base) + ringA * N, c = int(base) + ringB * N;
    for (int i = 0; i < N; ++i, idx += 6) {
      const int j = i + 1 == N ? 0 : i + 1;
      idx[0] = a + i;
      idx[1] = a + j;
      idx[2] = c + j;
      idx[3] = a + i;
      idx[4] = c + j;
      idx[5] = c + i;
    }
  };
  strip(0, 1);
  strip(1, 2);
  strip(2, 3);
}

void ShapeMesher::TexturedQuad(uint32_t texture, const Vec2 (&c)[4], const Vec2 (&uv)[4], Rgba8 color) {
  if (color.a == 0 || OffScreen(c)) return;
  uint32_t base;
  RenderVertex* v = list_.BeginMesh(texture, 4, base);
  for (int i = 0; i < 4; ++i) v[i] = {c[i], color, uv[i]};
  list_.AddTriangle(base, 0, 1, 2);
  list_.AddTriangle(base, 0, 2, 3);
}

}  // namespace qs
