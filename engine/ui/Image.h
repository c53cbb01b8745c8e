#pragma once
// A canvas element's picture: its rectangle filled with a colour, rounded at
// the corners if asked, or a sprite from the assets folder tinted by the colour.

#include <string>
#include <vector>

#include "engine/render/InternedName.h"
#include "engine/render/ShapeContours.h"
#include "engine/ui/UiGraphic.h"

namespace qs {

class Image : public UiGraphic {
 public:
  const char* TypeName() const override { return "Image"; }

  std::string sprite;                   // path under the assets folder; empty: plain colour
  CornerRadii cornerRadii{0, 0, 0, 0};  // canvas units, bottom-left, top-left, top-right, bottom-right
  float outline = 0;                    // canvas units; 0 fills

  void EmitUi(UiDrawContext& ctx) const override;

 private:
  // The last shape this image drew: the menu and end-screen panels stand
  // still for many frames, so meshing them again is waste. It goes into the
  // list the way a fresh mesh does (into the open command, indices re-based),
  // so the frame is the same either way.
  struct MeshCache {
    bool valid = false;
    Rect pixelRect;
    Vec2 pixelsPerUnit, screen;
    CornerRadii radii{};
    float outline = 0;
    Rgba8 color;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;  // relative to the first vertex
  };
  void EmitShape(UiDrawContext& ctx, Rgba8 c) const;
  mutable MeshCache cache_;
  InternedName spriteId_;
};

}  // namespace qs
