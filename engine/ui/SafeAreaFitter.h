#pragma once
// Keeps an element (a direct child of its canvas) inside the platform's safe
// area: away from notches, rounded corners and system bars. Its own anchors
// and offsets are ignored while it is enabled.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qs {

class Canvas;

class SafeAreaFitter : public Component {
 public:
  const char* TypeName() const override { return "SafeAreaFitter"; }
};

// The platform's safe area in the canvas's units (the whole canvas without a platform).
Rect SafeAreaInCanvas(const Canvas& canvas);

}  // namespace qs
