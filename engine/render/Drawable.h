#pragma once
// Base of everything a camera draws. A drawable uses its object's world
// transform (position, z rotation, scale) and is sorted by sorting layer,
// then sorting order, then depth (a larger z is farther away and drawn
// first), then creation order.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShapeMesher.h"

namespace qs {

class FieldReader;
class SharedShapeMeshes;

// What a drawable needs to add itself to the frame.
struct DrawContext {
  RenderList& list;
  ShapeMesher& mesher;
  Mat4 toPixels;              // the drawable's local space to pixels
  float pixelsPerUnit = 1;    // pixels covered by one local unit (the larger axis)
  std::vector<Vec2>& points;  // scratch buffers, reused from shape to shape
  std::vector<Vec2>& points2;
  float cameraPixelsPerUnit = 0;              // pixels one world unit covers through this camera
  SharedShapeMeshes* sharedMeshes = nullptr;  // this frame's meshes, for shapes of the same look

  Vec2 Px(Vec2 local) const {
    const Vec3 p = toPixels.TransformPoint({local.x, local.y, 0});
    return {p.x, p.y};
  }
  Vec2 PxVector(Vec2 local) const {
    const Vec3 v = toPixels.TransformVector({local.x, local.y, 0});
    return {v.x, v.y};
  }
  // Maps points in place from local units to pixels.
  void ToPixels(std::vector<Vec2>& pts, size_t from = 0) const {
    for (size_t i = from; i < pts.size(); ++i) pts[i] = Px(pts[i]);
  }
  // How many pixels one local unit covers along the larger axis of a matrix.
  // The longer of the images of the x and y unit vectors; one square root,
  // since the root of the larger square is the larger root.
  static float PixelsPerUnit(const Mat4& m) {
    return std::sqrt(std::max(m.m[0] * m.m[0] + m.m[1] * m.m[1], m.m[4] * m.m[4] + m.m[5] * m.m[5]));
  }
};

class Drawable : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  Color color = Color::White();

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }

  // Adds this drawable to the frame, in pixels.
  virtual void Emit(DrawContext& ctx) const = 0;

  // Reads sortingLayer, sortingOrder and color (every drawable has them).
  static void ReadCommonFields(Drawable& d, FieldReader& f);

 private:
  friend class RenderListBuilder;
  // Where the last build placed this drawable, and which build that was: the
  // next build starts from that order (a hint only, it sorts what it gets).
  mutable uint32_t lastRank_ = 0;
  mutable uint64_t lastBuild_ = 0;
};

}  // namespace qs
