#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace qs {

Rect SafeAreaInCanvas(const Canvas& canvas) {
  const Platform* p = canvas.world().platform();
  if (!p) return canvas.CanvasRect();
  const Rect px = p->SafeArea();
  const float s = canvas.ScaleFactor();
  return {px.x / s, px.y / s, px.w / s, px.h / s};
}

Rect SafeAreaFitter::FitIn(const Canvas& canvas, const Rect& parent) const {
  const Platform* p = canvas.world().platform();
  if (mobileOnly && (!p || p->Kind() != PlatformKind::Mobile)) return parent;
  return SafeAreaInCanvas(canvas);
}

}  // namespace qs
