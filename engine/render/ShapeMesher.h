#pragma once
// Turns outlines in pixel space into anti-aliased triangles. Every edge gets
// a one-pixel feathered fringe: the solid part stops half a pixel inside the
// true edge and a strip fades to alpha 0 half a pixel outside it, so shapes
// look smooth at any rotation without multisampling. The fringe is built
// after the outline is transformed to pixels, so it stays one pixel wide
// whatever the object's scale.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace qs {

class ShapeMesher {
 public:
  // Working storage for the fringe normals. Whoever builds lists frame after
  // frame keeps one, so shapes are meshed without allocating once it has
  // grown to the largest outline. It starts with room for outlines of a few
  // hundred points (a large rounded rectangle has under two hundred), so a
  // bigger shape appearing in the middle of play does not grow it.
  struct Scratch {
    static constexpr size_t kRoom = 256;
    Scratch() {
      normals.reserve(kRoom);
      normals2.reserve(kRoom);
    }
    std::vector<Vec2> normals, normals2;
  };
  ShapeMesher(RenderList& list, Scratch& scratch) : list_(list), scratch_(scratch) {}

  // A convex polygon, either winding.
  void FillConvex(std::span<const Vec2> points, Rgba8 color);
  // The band between two closed contours with the same number of points,
  // point i of the outer facing point i of the inner (rings and outlines).
  // Where the band is thinner than a pixel it is drawn one pixel wide at a
  // matching lower alpha, so hairlines fade instead of breaking up.
  void FillBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Rgba8 color);
  // Corners and texture coordinates in the same order, counter-clockwise.
  void TexturedQuad(uint32_t texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Rgba8 color);

  // True when the points' bounding box misses the screen (with a margin for the fringe).
  bool OffScreen(std::span<const Vec2> points) const;

 private:
  RenderList& list_;
  Scratch& scratch_;
};

// Offsets along which the fringe moves each point, half a pixel per unit:
// the mitred outward normals of a closed polygon. Repeated points (a corner
// of radius 0 made of several equal points) take the normal of the corner
// they sit on.
void ComputeOutwardNormals(std::span<const Vec2> points, std::vector<Vec2>& out);
// Twice the signed area; positive for counter-clockwise (y up).
float SignedArea2(std::span<const Vec2> points);

}  // namespace qs
