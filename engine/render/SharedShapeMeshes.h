#pragma once
// Meshes made this frame, for other shapes of the same look: indicators that
// wobble and pulse in step, tiles whose corners round off together, the
// bar's segments in one pulse are the same mesh in other places. A shape
// that would mesh itself again takes a match from here shifted to its place
// instead (as a shape that only moved shifts its own kept mesh). The builder
// starts every frame empty, so what a frame draws depends on that frame only.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShapeContours.h"

namespace qs {

class SharedShapeMeshes {
 public:
  // Everything but the place that decides a rounded rectangle's mesh: size,
  // outline, corners, colour, and the pixel matrix's scale and turn.
  struct Key {
    float width = 0, height = 0, thickness = 0;
    CornerRadii radii{};
    Rgba8 color;
    float linear[4] = {0, 0, 0, 0};  // toPixels m[0], m[1], m[4], m[5]
    bool operator==(const Key& o) const;
  };
  struct Mesh {
    Key key;
    Vec2 origin;  // the pixel place it was made at (toPixels' translation)
    Vec2 lo, hi;  // its vertices' bounds in pixels
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;  // relative to the first vertex
  };

  SharedShapeMeshes();

  void Clear() { used_ = next_ = 0; }
  // A mesh of this look made this frame, or null.
  const Mesh* Find(const Key& key) const;
  // Keeps a copy of a mesh made this frame at `origin` (a few at most;
  // later ones take the oldest slot). The slots keep their memory from frame
  // to frame and start with room for an ordinary shape, doubling past it, so
  // a copy seldom allocates.
  void Add(const Key& key, Vec2 origin, Vec2 lo, Vec2 hi, std::span<const RenderVertex> vertices,
           std::span<const int> indices);

 private:
  static constexpr size_t kSlots = 8;
  // The room each slot starts with: a rounded rectangle of a few hundred
  // pixels, fringe included.
  static constexpr size_t kVertexRoom = 128, kIndexRoom = 512;
  std::vector<Mesh> meshes_;  // the first used_ hold this frame's
  size_t used_ = 0, next_ = 0;
};

}  // namespace qs
