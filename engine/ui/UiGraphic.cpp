#include "engine/ui/UiGraphic.h"

#include "engine/core/FieldReader.h"

namespace qs {

void UiGraphic::ReadCommonFields(UiGraphic& g, FieldReader& f) {
  f("color", g.color)("raycastTarget", g.raycastTarget);
}

}  // namespace qs
