#include "engine/render/Drawable.h"

#include <algorithm>

#include "engine/core/FieldReader.h"

namespace qs {

void Drawable::ReadCommonFields(Drawable& d, FieldReader& f) {
  f("sortingLayer", d.sortingLayer)("sortingOrder", d.sortingOrder)("color", d.color);
}

}  // namespace qs
