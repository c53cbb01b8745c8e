#pragma once
// Outlines of the vector shapes, as closed point lists (counter-clockwise,
// y up) in the shape's own units. Curves are split finely enough that the
// chord never strays more than a fifth of a pixel from the true arc, given
// how many pixels one unit covers.

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace qs {

// Corner radii in the order bottom-left, top-left, top-right, bottom-right.
using CornerRadii = std::array<float, 4>;

// Segments for an arc of `radians` at a radius of `radiusPx` pixels.
int ArcSegments(float radiusPx, float radians);

// Shrinks radii that do not fit: none is negative or above half the shorter side.
CornerRadii FitRadii(CornerRadii r, float width, float height);

// A rounded rectangle centred on `center`. Each corner gets segments[i] + 1
// points (a corner of radius 0 repeats one point), so an outline and its
// inset (same segment counts) pair up point by point.
void AppendRoundedRect(std::vector<Vec2>& out, Vec2 center, float width, float height,
                       const CornerRadii& radii, const std::array<int, 4>& segments);
// The contour `inset` units inside the rounded rectangle, with the same points.
void AppendRoundedRectInset(std::vector<Vec2>& out, Vec2 center, float width, float height,
                            const CornerRadii& radii, const std::array<int, 4>& segments, float inset);
void AppendCircle(std::vector<Vec2>& out, Vec2 center, float radius, int segments);
// A stadium around the segment a-b (a line with round caps).
void AppendCapsule(std::vector<Vec2>& out, Vec2 a, Vec2 b, float halfWidth, int segmentsPerCap);

}  // namespace qs
