#pragma once
// Reports the moment the pointer goes down on an element (or on a graphic
// among its children), for controls that act on touch rather than on release.

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace qs {

class PointerDownTrigger : public Component {
 public:
  const char* TypeName() const override { return "PointerDownTrigger"; }
  UiEvent onPointerDown;
};

}  // namespace qs
