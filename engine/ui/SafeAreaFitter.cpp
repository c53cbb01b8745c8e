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

}  // namespace qs
