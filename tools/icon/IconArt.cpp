#include "IconArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qs::icon {
namespace {

struct Rgb {
  float r, g, b;
};
constexpr Rgb kBackground{0x1B / 255.f, 0x22 / 255.f, 0x33 / 255.f};
constexpr Rgb kTile{0x2A / 255.f, 0x36 / 255.f, 0x54 / 255.f};
constexpr Rgb kGold{0xFF / 255.f, 0xE6 / 255.f, 0x6B / 255.f};

// Signed distance from (x, y) to a rounded rectangle centred at (cx, cy).
float RoundedBox(float x, float y, float cx, float cy, float half, float radius) {
  const float qx = std::fabs(x - cx) - half + radius, qy = std::fabs(y - cy) - half + radius;
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Distance from (x, y) to the segment a-b.
float Segment(float x, float y, float ax, float ay, float bx, float by) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
  return std::hypot(px - dx * t, py - dy * t);
}

// Colour and coverage of one sample, in units of the icon (0..1).
void Sample(float x, float y, IconShape shape, Rgb& c, float& alpha) {
  c = kBackground;
  if (shape == IconShape::Maskable) {
    // The board's corner tiles reach 0.56 of the side from the centre; at
    // this scale they stay inside the safe circle of 0.4.
    constexpr float kArtScale = .7f;
    alpha = 1;
    x = (x - .5f) / kArtScale + .5f;
    y = (y - .5f) / kArtScale + .5f;
  } else {
    alpha = RoundedBox(x, y, .5f, .5f, .48f, .11f) <= 0 ? 1.f : 0.f;
    if (alpha == 0) return;
  }
  // The word's path: down the left column, then along the bottom row.
  static constexpr std::array<std::array<int, 2>, 4> kPath{{{0, 0}, {0, 1}, {0, 2}, {1, 2}}};
  const float step = .28f, first = .5f - step;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const float cx = first + step * float(col), cy = first + step * float(row);
      if (RoundedBox(x, y, cx, cy, .115f, .03f) > 0) continue;
      const bool onPath = std::find(kPath.begin(), kPath.end(), std::array<int, 2>{col, row}) != kPath.end();
      c = onPath ? Rgb{kGold.r * .35f + kTile.r * .65f, kGold.g * .35f + kTile.g * .65f,
                       kGold.b * .35f + kTile.b * .65f}
                 : kTile;
    }
  for (size_t i = 0; i + 1 < kPath.size(); ++i) {
    const float ax = first + step * float(kPath[i][0]), ay = first + step * float(kPath[i][1]);
    const float bx = first + step * float(kPath[i + 1][0]), by = first + step * float(kPath[i + 1][1]);
    if (Segment(x, y, ax, ay, bx, by) <= .035f) c = kGold;
  }
  for (const auto& p : kPath)
    if (std::hypot(x - (first + step * float(p[0])), y - (first + step * float(p[1]))) <= .055f) c = kGold;
}

}  // namespace

std::vector<uint8_t> DrawIcon(int size, IconShape shape) {
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  constexpr int kSub = 4;  // 4x4 samples a pixel smooth the edges
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          Rgb c;
          float alpha;
          Sample((float(x) + (float(sx) + .5f) / kSub) / float(size),
                 (float(y) + (float(sy) + .5f) / kSub) / float(size), shape, c, alpha);
          r += c.r * alpha;
          g += c.g * alpha;
          b += c.b * alpha;
          a += alpha;
        }
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      const float n = kSub * kSub;
      // Colour stays un-premultiplied: average over the covered samples only.
      const float k = a > 0 ? 1.f / a : 0.f;
      p[0] = uint8_t(std::lround(std::clamp(r * k, 0.f, 1.f) * 255));
      p[1] = uint8_t(std::lround(std::clamp(g * k, 0.f, 1.f) * 255));
      p[2] = uint8_t(std::lround(std::clamp(b * k, 0.f, 1.f) * 255));
      p[3] = uint8_t(std::lround(a / n * 255));
    }
  return px;
}

}  // namespace qs::icon
