#include "engine/render/ShapeReading.h"

#include <vector>

#include "engine/core/FieldReader.h"

namespace qs {

void ReadCornerRadii(FieldReader& f, CornerRadii& radii) {
  float all = -1;
  f("cornerRadius", all);
  if (all >= 0) radii = {all, all, all, all};
  std::vector<float> four;
  f("cornerRadii", four);
  if (four.size() == 4)
    radii = {four[0], four[1], four[2], four[3]};
  else if (!four.empty())
    f.Error("cornerRadii", "needs four numbers [bottomLeft, topLeft, topRight, bottomRight]");
}

}  // namespace qs
