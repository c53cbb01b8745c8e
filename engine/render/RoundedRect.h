#pragma once
// A rectangle centred on its object, with four independent corner radii and
// either filled (thickness 0) or outlined with a band of any thickness
// inside its edge. An outline at least half as thick as the shorter side
// fills the shape.

#include <algorithm>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/ShapeContours.h"
#include "engine/render/SharedShapeMeshes.h"

namespace qs {

class RoundedRect : public Drawable {
 public:
  const char* TypeName() const override { return "RoundedRect"; }

  float width = 1;
  float height = 1;
  float thickness = 0;                  // 0: filled
  CornerRadii cornerRadii{0, 0, 0, 0};  // bottom-left, top-left, top-right, bottom-right

  void SetAllRadii(float r) { cornerRadii = {r, r, r, r}; }
  bool Filled() const { return thickness <= 0 || 2 * thickness >= std::min(width, height); }
  void Emit(DrawContext& ctx) const override;
  void ReserveAhead() override;

 private:
  // The last mesh this shape produced, in pixels: most shapes (tiles, cards,
  // markers) stand still for many frames, so meshing them again is waste.
  struct MeshCache {
    bool valid = false;
    Mat4 toPixels;
    float pixelsPerUnit = 0, width = 0, height = 0, thickness = 0;
    CornerRadii radii{};
    Color source;  // the colour as set, so an unchanged one needs no rounding
    Rgba8 color;
    Vec2 lo, hi;  // the kept vertices' bounds in pixels
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;  // relative to the first vertex
  };
  // Whether the kept mesh serves this frame: as it is, shifted (the shape
  // only moved in pixels), or not at all.
  enum class CacheFit { None, Same, Moved };
  CacheFit Fit(const DrawContext& ctx) const;  // repaints the kept mesh when only its colour moved
  // Room in the kept mesh for the largest this shape can be at restPx pixels
  // a unit, its size times headroom.
  void ReserveKept(float restPx, float headroom = 1) const;
  bool Recolour() const;
  void EmitFresh(DrawContext& ctx, Rgba8 c) const;
  // Takes this frame's mesh of the same look, shifted here, into the cache.
  bool TakeShared(const DrawContext& ctx, const SharedShapeMeshes::Key& look) const;
  mutable MeshCache cache_;
};

}  // namespace qs
