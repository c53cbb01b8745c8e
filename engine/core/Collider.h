#pragma once
// Colliders for point queries, camera rays and pointer events. 2D colliders
// lie in the object's local xy plane; the 3D box is used by world-space buttons.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qs {

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Point test in world space (x, y); 3D boxes test their xy footprint.
  virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
  // Ray test; on hit sets t (distance along the normalised direction).
  virtual bool Raycast(Vec3 origin, Vec3 dir, float& t) const = 0;
  virtual bool Is3D() const { return false; }
  // Depth used to rank overlapping 2D hits: nearer the camera (smaller z) wins.
  float WorldDepth() const;
};

class BoxCollider2D : public Collider {
 public:
  const char* TypeName() const override { return "BoxCollider2D"; }
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  bool OverlapPoint(Vec2 p) const override;
  bool Raycast(Vec3 origin, Vec3 dir, float& t) const override;
};

class CircleCollider2D : public Collider {
 public:
  const char* TypeName() const override { return "CircleCollider2D"; }
  float radius = 0.5f;
  Vec2 offset{0, 0};
  bool OverlapPoint(Vec2 p) const override;
  bool Raycast(Vec3 origin, Vec3 dir, float& t) const override;
};

class BoxCollider : public Collider {
 public:
  const char* TypeName() const override { return "BoxCollider"; }
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  bool OverlapPoint(Vec2 p) const override;
  bool Raycast(Vec3 origin, Vec3 dir, float& t) const override;
  bool Is3D() const override { return true; }
};

class World;

namespace Physics2D {
// The topmost enabled 2D collider on an active object containing the point, or nullptr.
Collider* OverlapPoint(const World& world, Vec2 point, uint32_t layerMask = 0xFFFFFFFFu);
}  // namespace Physics2D

namespace Physics {
// The first 3D collider hit by the ray, or nullptr; distance in t.
Collider* Raycast(const World& world, Vec3 origin, Vec3 dir, float& t, float maxDistance = 1e9f,
                  uint32_t layerMask = 0xFFFFFFFFu);
}  // namespace Physics

}  // namespace qs
