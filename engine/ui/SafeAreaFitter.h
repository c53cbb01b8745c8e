#pragma once
// Keeps an element (a direct child of its canvas) inside the platform's safe
// area: away from notches, rounded corners and system bars. Its own anchors
// and offsets are ignored while it is enabled. With mobileOnly (the default)
// only phones have a safe area; elsewhere the element fills its parent. The
// layout is worked out from the platform's current values every time it is
// asked for, so a rotation or a new window size shows in the next frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qs {

class Canvas;

class SafeAreaFitter final : public Component {
 public:
  const char* TypeName() const override { return "SafeAreaFitter"; }
  bool mobileOnly = true;
  // The element's rectangle inside a parent rectangle (canvas units).
  Rect FitIn(const Canvas& canvas, const Rect& parent) const;
};

// The platform's safe area in the canvas's units (the whole canvas without a platform).
Rect SafeAreaInCanvas(const Canvas& canvas);

}  // namespace qs
