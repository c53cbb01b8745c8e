#pragma once
// Builds a frame's render list from the world: for every enabled camera in
// depth order, a clear in its background colour (unless it draws over the
// cameras before it) and the drawables on the layers it sees, sorted; then
// the screen canvases on top.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/SharedShapeMeshes.h"
#include "engine/ui/CanvasLayout.h"

namespace qs {

class World;
class Drawable;
class Camera;

class RenderListBuilder {
 public:
  // Replaces list's contents (reusing its memory) with the world's frame.
  void Build(World& world, RenderList& list);

  // The world's drawables in drawing order (layer, order, depth, creation).
  static std::vector<Drawable*> SortedDrawables(World& world);

 private:
  // Working storage kept from frame to frame, so building allocates nothing
  // once it has grown to the busiest frame.
  std::vector<Vec2> points_, points2_;
  ShapeMesher::Scratch meshScratch_;
  CanvasScratch canvasScratch_;
  struct Item {
    Drawable* drawable;
    float z;
    uint32_t order;  // creation order, the last sort key
  };
  // Drawing order seldom changes much between frames: last frame's order
  // (each drawable remembers its place in it) is tried first, drawables new
  // to the frame after it, and mended by insertion, which takes about one
  // pass instead of a sort, also in frames where drawables came or went.
  bool SortLikeLastFrame();
  std::vector<Item> items_, sorted_;
  std::vector<uint32_t> byLastRank_;  // item index + 1 at its last place, 0 for none
  uint64_t build_ = 0;                // this builder's last build, as drawables remember it
  size_t lastCount_ = 0;
  std::vector<Camera*> cameras_;
  SharedShapeMeshes sharedMeshes_;
};

}  // namespace qs
