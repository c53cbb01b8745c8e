#include "engine/core/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qs {
namespace {

// Ray against an axis-aligned box in local space (slab method).
bool RayBox(Vec3 o, Vec3 d, Vec3 mn, Vec3 mx, float& tHit) {
  float t0 = -1e30f, t1 = 1e30f;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, a[3] = {mn.x, mn.y, mn.z},
              b[3] = {mx.x, mx.y, mx.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ds[i]) < 1e-12f) {
      if (os[i] < a[i] || os[i] > b[i]) return false;
      continue;
    }
    float ta = (a[i] - os[i]) / ds[i], tb = (b[i] - os[i]) / ds[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  if (t1 < 0) return false;
  tHit = t0 >= 0 ? t0 : 0;
  return true;
}

// Intersection of a world ray with the object's local z = 0 plane, in local coordinates.
bool RayToLocalPlane(const GameObject& go, Vec3 origin, Vec3 dir, Vec2& local, float& t) {
  const Mat4 w2l = go.WorldToLocal();
  const Vec3 lo = w2l.TransformPoint(origin), ld = w2l.TransformVector(dir);
  if (std::fabs(ld.z) < 1e-12f) return false;
  const float lt = -lo.z / ld.z;
  if (lt < 0) return false;
  const Vec3 p = lo + ld * lt;
  local = p.xy();
  // Distance in world units along the (normalised) world direction.
  const Vec3 wp = go.TransformPoint(p);
  t = (wp - origin).Length();
  return true;
}

Vec2 LocalPoint(const GameObject& go, Vec2 worldPoint) {
  const Vec3 l = go.InverseTransformPoint({worldPoint.x, worldPoint.y, go.Position().z});
  return l.xy();
}

bool InBox(Vec2 p, Vec2 offset, Vec2 size) {
  return std::fabs(p.x - offset.x) <= size.x * 0.5f && std::fabs(p.y - offset.y) <= size.y * 0.5f;
}

}  // namespace

float Collider::WorldDepth() const { return gameObject().Position().z; }

bool BoxCollider2D::OverlapPoint(Vec2 p) const { return InBox(LocalPoint(gameObject(), p), offset, size); }
bool BoxCollider2D::Raycast(Vec3 origin, Vec3 dir, float& t) const {
  Vec2 l;
  return RayToLocalPlane(gameObject(), origin, dir, l, t) && InBox(l, offset, size);
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
  const Vec2 d = LocalPoint(gameObject(), p) - offset;
  return d.x * d.x + d.y * d.y <= radius * radius;
}
bool CircleCollider2D::Raycast(Vec3 origin, Vec3 dir, float& t) const {
  Vec2 l;
  if (!RayToLocalPlane(gameObject(), origin, dir, l, t)) return false;
  const Vec2 d = l - offset;
  return d.x * d.x + d.y * d.y <= radius * radius;
}

bool BoxCollider::OverlapPoint(Vec2 p) const {
  return InBox(LocalPoint(gameObject(), p), center.xy(), size.xy());
}
bool BoxCollider::Raycast(Vec3 origin, Vec3 dir, float& t) const {
  const Mat4 w2l = gameObject().WorldToLocal();
  const Vec3 lo = w2l.TransformPoint(origin), ld = w2l.TransformVector(dir);
  float lt;
  if (!RayBox(lo, ld, center - size * 0.5f, center + size * 0.5f, lt)) return false;
  t = (gameObject().TransformPoint(lo + ld * lt) - origin).Length();
  return true;
}

namespace {
bool Usable(const Collider* c, uint32_t mask) {
  return c->IsActiveAndEnabled() && !c->IsDestroyRequested() &&
         ((mask >> (c->gameObject().layer() & 31)) & 1u);
}
}  // namespace

// Both queries walk the world's live list of colliders (Usable skips the
// inactive ones), so asking every frame allocates nothing.
Collider* Physics2D::OverlapPoint(const World& world, Vec2 point, uint32_t layerMask) {
  Collider* best = nullptr;
  float bestZ = 0;
  for (Collider* c : world.ComponentsOfType<Collider>()) {
    if (c->Is3D() || !Usable(c, layerMask) || !c->OverlapPoint(point)) continue;
    const float z = c->WorldDepth();
    // Later objects draw on top of earlier ones at the same depth, so they win ties.
    if (!best || z <= bestZ) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

Collider* Physics::Raycast(const World& world, Vec3 origin, Vec3 dir, float& t, float maxDistance,
                           uint32_t layerMask) {
  const float len = dir.Length();
  if (len <= 0) return nullptr;
  dir = dir / len;
  Collider* best = nullptr;
  float bestT = maxDistance;
  for (Collider* c : world.ComponentsOfType<Collider>()) {
    if (!c->Is3D() || !Usable(c, layerMask)) continue;
    float ct;
    if (c->Raycast(origin, dir, ct) && ct <= bestT) {
      best = c;
      bestT = ct;
    }
  }
  if (best) t = bestT;
  return best;
}

}  // namespace qs
