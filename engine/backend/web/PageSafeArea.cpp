#include "engine/backend/web/PageSafeArea.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
// The insets as fractions of the canvas's size on the page: top, right,
// bottom, left (an element with env(safe-area-inset-*) paddings holds them).
EM_JS(double, qs_page_inset, (int side), {
  var probe = document.getElementById("safe-area");
  var canvas = Module["canvas"];
  if (!probe || !canvas) return 0;
  var style = getComputedStyle(probe);
  var px = parseFloat([style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side]) || 0;
  var size = (side % 2 === 0) ? canvas.clientHeight : canvas.clientWidth;
  return size > 0 ? px / size : 0;
});
// clang-format on

namespace qs {

Rect PageSafeArea(Vec2 drawable) {
  const auto inset = [](int side) { return float(std::clamp(qs_page_inset(side), 0.0, 0.45)); };
  const float top = inset(0) * drawable.y, right = inset(1) * drawable.x;
  const float bottom = inset(2) * drawable.y, left = inset(3) * drawable.x;
  return {left, bottom, std::max(1.0f, drawable.x - left - right), std::max(1.0f, drawable.y - top - bottom)};
}

}  // namespace qs
