#include "engine/render/ShapeContours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qs {

int ArcSegments(float radiusPx, float radians) {
  constexpr float kMaxError = 0.2f;
  if (radiusPx <= kMaxError || radians <= 0) return 1;
  const float step = 2.0f * std::acos(std::max(0.0f, 1.0f - kMaxError / radiusPx));
  return std::clamp(int(std::ceil(radians / step)), 1, 64);
}

CornerRadii FitRadii(CornerRadii r, float w, float h) {
  // Half the shorter side at most: then two radii on one side never overlap either.
  const float half = std::max(0.0f, std::min(w, h) * 0.5f);
  for (float& v : r) v = std::clamp(v, 0.0f, half);
  return r;
}

namespace {

// Corners counter-clockwise from bottom-left: their signs and start angles.
struct CornerDef {
  float sx, sy, startAngle;
  int radiusIndex;
};
constexpr CornerDef kCorners[4] = {
    {-1, -1, kPi, 0},         // bottom-left: 180 -> 270 degrees
    {+1, -1, 1.5f * kPi, 3},  // bottom-right
    {+1, +1, 0, 2},           // top-right
    {-1, +1, 0.5f * kPi, 1},  // top-left
};

float CornerAngle(const CornerDef& k, int i, int segs) {
  return k.startAngle + 0.5f * kPi * float(i) / float(segs);
}

// Cosine and sine of every point's angle on each corner's arc, for every
// segment count ArcSegments gives: a shape meshed again each frame (a radius
// or scale in a tween) would otherwise spend most of its contour on them.
// The angles are the same floats the contour uses, so the points come out
// exactly as computed on the spot.
constexpr int kTabledSegments = 64;
class CornerArcTable {
 public:
  CornerArcTable() {
    for (size_t c = 0; c < 4; ++c)
      for (int segs = 1; segs <= kTabledSegments; ++segs) {
        first_[c][size_t(segs)] = uint32_t(unit_.size());
        for (int i = 0; i <= segs; ++i) {
          const float a = CornerAngle(kCorners[c], i, segs);
          unit_.push_back({std::cos(a), std::sin(a)});
        }
      }
  }
  // The segs + 1 (cos, sin) pairs of corner c, or null past the table.
  const Vec2* Arc(size_t c, int segs) const {
    return segs <= kTabledSegments ? unit_.data() + first_[c][size_t(segs)] : nullptr;
  }

 private:
  std::vector<Vec2> unit_;
  std::array<std::array<uint32_t, kTabledSegments + 1>, 4> first_{};
};

const CornerArcTable& CornerArcs() {
  static const CornerArcTable table;
  return table;
}

void AppendRounded(std::vector<Vec2>& out, Vec2 c, float w, float h, const CornerRadii& radii,
                   const std::array<int, 4>& segments, float inset) {
  const float hw = w * 0.5f, hh = h * 0.5f;
  const CornerArcTable& arcs = CornerArcs();
  for (size_t ci = 0; ci < 4; ++ci) {
    const CornerDef& k = kCorners[ci];
    const float r = radii[size_t(k.radiusIndex)];
    const int segs = std::max(1, segments[size_t(k.radiusIndex)]);
    // The arc's centre stays put as the contour moves inwards; once the inset
    // passes the radius the corner turns sharp at the inset distance.
    const float reach = std::max(r, inset);
    const Vec2 centre{c.x + k.sx * (hw - reach), c.y + k.sy * (hh - reach)};
    const float rr = std::max(0.0f, r - inset);
    if (const Vec2* unit = arcs.Arc(ci, segs)) {
      for (int i = 0; i <= segs; ++i) out.push_back({centre.x + unit[i].x * rr, centre.y + unit[i].y * rr});
      continue;
    }
    for (int i = 0; i <= segs; ++i) {
      const float a = CornerAngle(k, i, segs);
      out.push_back({centre.x + std::cos(a) * rr, centre.y + std::sin(a) * rr});
    }
  }
}

}  // namespace

void AppendRoundedRect(std::vector<Vec2>& out, Vec2 center, float width, float height,
                       const CornerRadii& radii, const std::array<int, 4>& segments) {
  AppendRounded(out, center, width, height, radii, segments, 0);
}

void AppendRoundedRectInset(std::vector<Vec2>& out, Vec2 center, float width, float height,
                            const CornerRadii& radii, const std::array<int, 4>& segments, float inset) {
  AppendRounded(out, center, width, height, radii, segments, inset);
}

void AppendCircle(std::vector<Vec2>& out, Vec2 c, float r, int segments) {
  segments = std::max(3, segments);
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * float(i) / float(segments);
    out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
}

void AppendCapsule(std::vector<Vec2>& out, Vec2 a, Vec2 b, float hw, int segs) {
  const Vec2 d = b - a;
  const float len = d.Length();
  const float base = len > 0 ? std::atan2(d.y, d.x) : 0;
  segs = std::max(1, segs);
  // Cap at b from -90 to +90 degrees around the direction, then cap at a.
  for (int i = 0; i <= segs; ++i) {
    const float t = base - 0.5f * kPi + kPi * float(i) / float(segs);
    out.push_back({b.x + std::cos(t) * hw, b.y + std::sin(t) * hw});
  }
  for (int i = 0; i <= segs; ++i) {
    const float t = base + 0.5f * kPi + kPi * float(i) / float(segs);
    out.push_back({a.x + std::cos(t) * hw, a.y + std::sin(t) * hw});
  }
}

}  // namespace qs
