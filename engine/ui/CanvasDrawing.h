#pragma once
// Adds every canvas's graphics to the frame, over what the cameras drew.

#include <vector>

#include "engine/core/Math.h"

namespace qs {

class World;
class RenderList;
class ShapeMesher;

struct CanvasScratch;

// points, points2 and scratch are working storage the caller keeps between frames.
void AppendCanvases(World& world, RenderList& list, ShapeMesher& mesher, std::vector<Vec2>& points,
                    std::vector<Vec2>& points2, CanvasScratch& scratch);

}  // namespace qs
