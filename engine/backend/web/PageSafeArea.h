#pragma once
// The page's safe area: the canvas fills the whole viewport, notch and
// rounded corners included (viewport-fit=cover); the page's CSS safe-area
// insets say how much of each edge to keep clear. Browser build only.

#include "engine/core/Math.h"

namespace qs {

// The part of a drawable of this size clear of the insets (pixels,
// bottom-left origin); the whole drawable when the page has none.
Rect PageSafeArea(Vec2 drawable);

}  // namespace qs
