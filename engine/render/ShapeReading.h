#pragma once
// Field readers shared by the shape components and canvas images.

#include "engine/render/ShapeContours.h"

namespace qs {

class FieldReader;

// "cornerRadius": one number for all four corners, or "cornerRadii":
// [bottomLeft, topLeft, topRight, bottomRight].
void ReadCornerRadii(FieldReader& f, CornerRadii& radii);

}  // namespace qs
