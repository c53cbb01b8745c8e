#include "engine/core/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qs {

Vec2 Camera::Screen() const { return world().ScreenSize(); }

float Camera::Aspect() const {
  const Vec2 s = Screen();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Rect Camera::ViewRect() const {
  const Vec3 c = gameObject().Position();
  const Vec2 v = ViewSize();
  return {c.x - v.x / 2, c.y - v.y / 2, v.x, v.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
  const Vec2 s = Screen();
  const Rect r = ViewRect();
  const float u = s.x > 0 ? px.x / s.x : 0.5f, v = s.y > 0 ? px.y / s.y : 0.5f;
  return {r.x + u * r.w, r.y + v * r.h, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
  const Vec2 s = Screen();
  const Rect r = ViewRect();
  if (r.w <= 0 || r.h <= 0) return {0, 0};
  return {(w.x - r.x) / r.w * s.x, (w.y - r.y) / r.h * s.y};
}

void Camera::ScreenPointToRay(Vec2 px, Vec3& origin, Vec3& direction) const {
  const Vec3 p = ScreenToWorldPoint(px);
  origin = {p.x, p.y, gameObject().Position().z};
  direction = {0, 0, 1};
}

}  // namespace qs
