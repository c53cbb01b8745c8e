/*
 * Lays out each canvas in drawing order, scales its elements from canvas units to pixels and lets
 * their enabled graphics emit into the render list, so higher sortingOrders are emitted later.
 */
#include "engine/ui/CanvasDrawing.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiGraphic.h"

namespace qs {

void AppendCanvases(World& world, RenderList& list, ShapeMesher& mesher, std::vector<Vec2>& points,
                    std::vector<Vec2>& points2, CanvasScratch& scratch) {
  std::vector<UiElement>& elements = scratch.elements;
  CanvasesInDrawOrder(world, scratch.canvases);
  for (Canvas* canvas : scratch.canvases) {
    const float s = canvas->ScaleFactor();
    LayoutCanvas(*canvas, elements);
    for (const UiElement& e : elements) {
      const Rect r = e.CanvasRect();
      // At scale factor 2, a canvas rectangle {10, 20, 100, 50} becomes {20, 40, 200, 100} in
      // pixels.
      UiDrawContext ctx{list,   mesher, {r.x * s, r.y * s, r.w * s, r.h * s}, {e.scale.x * s, e.scale.y * s},
                        points, points2};
      e.object->ForEachComponent<UiGraphic>([&](UiGraphic& g) {
        if (g.enabled()) g.EmitUi(ctx);
      });
    }
  }
}

}  // namespace qs
