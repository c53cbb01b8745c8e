#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles
// and a 4x4 affine matrix for the transform hierarchy.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qs {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// Colour with components in [0, 1] (not clamped: tweens may overshoot).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB or 0xRRGGBBAA (when hasAlpha).
  static constexpr Color Hex(uint32_t v, bool hasAlpha = false) {
    if (!hasAlpha) v = (v << 8) | 0xFFu;
    return {float((v >> 24) & 0xFF) / 255.f, float((v >> 16) & 0xFF) / 255.f, float((v >> 8) & 0xFF) / 255.f,
            float(v & 0xFF) / 255.f};
  }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: bottom-left corner
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Column-major 4x4 affine matrix (m[col*4+row]).
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static Mat4 Scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  // Euler angles in degrees, applied z first, then x, then y (the usual
  // game-engine convention), so a pure z rotation is a plain 2D rotation.
  static Mat4 RotationEuler(Vec3 deg);
  // Translation * Rotation * Scale.
  static Mat4 TRS(Vec3 t, Vec3 eulerDeg, Vec3 s) {
    // Translation * Rotation * Scale written out: scaled rotation columns, then t.
    Mat4 r = RotationEuler(eulerDeg);
    for (int i = 0; i < 3; ++i) {
      r.m[i] *= s.x;
      r.m[4 + i] *= s.y;
      r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
        r.m[c * 4 + row] = v;
      }
    return r;
  }
  // The product of two affine matrices (bottom row 0 0 0 1, as every
  // transform and camera matrix here is), without the terms that are zero.
  Mat4 MulAffine(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 3; ++row)
        r.m[c * 4 + row] = m[row] * o.m[c * 4] + m[4 + row] * o.m[c * 4 + 1] + m[8 + row] * o.m[c * 4 + 2] +
                           (c == 3 ? m[12 + row] : 0.0f);
      r.m[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
    return r;
  }
  Vec3 TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 TransformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
  Vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
  // Inverse of an affine matrix (rotation/scale/translation); singular -> identity.
  Mat4 InverseAffine() const;
};

inline Mat4 Mat4::RotationEuler(Vec3 deg) {
  // Most objects are unrotated or turn about z only: skip the general product.
  if (deg.x == 0 && deg.y == 0) {
    Mat4 r;
    if (deg.z == 0) return r;
    const float z = deg.z * kDeg2Rad, cz = std::cos(z), sz = std::sin(z);
    r.m[0] = cz;
    r.m[1] = sz;
    r.m[4] = -sz;
    r.m[5] = cz;
    return r;
  }
  const float x = deg.x * kDeg2Rad, y = deg.y * kDeg2Rad, z = deg.z * kDeg2Rad;
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
              sz = std::sin(z);
  Mat4 rx, ry, rz;
  rx.m[5] = cx;
  rx.m[6] = sx;
  rx.m[9] = -sx;
  rx.m[10] = cx;
  ry.m[0] = cy;
  ry.m[2] = -sy;
  ry.m[8] = sy;
  ry.m[10] = cy;
  rz.m[0] = cz;
  rz.m[1] = sz;
  rz.m[4] = -sz;
  rz.m[5] = cz;
  return ry * rx * rz;
}

inline Mat4 Mat4::InverseAffine() const {
  // Invert the upper 3x3 by cofactors, then the translation.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  if (std::fabs(det) < 1e-12f) return Identity();
  const float inv = 1.0f / det;
  Mat4 r;
  r.m[0] = A * inv;
  r.m[4] = -(b * i - c * h) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[1] = B * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[9] = -(a * f - c * d) * inv;
  r.m[2] = C * inv;
  r.m[6] = -(a * h - b * g) * inv;
  r.m[10] = (a * e - b * d) * inv;
  const Vec3 t = GetTranslation();
  const Vec3 it = r.TransformVector(t);
  r.m[12] = -it.x;
  r.m[13] = -it.y;
  r.m[14] = -it.z;
  return r;
}

}  // namespace qs
