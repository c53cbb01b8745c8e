#pragma once
// Orthographic camera. The object's world position is the centre of the view;
// orthographicSize is half the view height in world units; the width follows
// the screen's aspect. Cameras draw in depth order, each only the layers in
// its culling mask.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qs {

class Camera final : public Component {
 public:
  const char* TypeName() const override { return "Camera"; }

  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  uint32_t cullingMask = 0xFFFFFFFFu;
  float depth = 0;
  bool clearBackground = true;  // false: draw over what earlier cameras drew

  Vec2 Screen() const;  // the world's drawable size in pixels
  float Aspect() const;
  Vec2 ViewSize() const { return {orthographicSize * 2 * Aspect(), orthographicSize * 2}; }
  Vec3 ScreenToWorldPoint(Vec2 px) const;  // z of the result: 0
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // World-space view rectangle.
  Rect ViewRect() const;
  bool SeesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
  // A ray from the camera plane through the pixel, pointing into the scene (+z).
  void ScreenPointToRay(Vec2 px, Vec3& origin, Vec3& direction) const;
};

}  // namespace qs
