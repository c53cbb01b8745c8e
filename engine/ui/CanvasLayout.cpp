/*
 * Turns a canvas's object tree into elements with rectangles in canvas units. Place derives a
 * child's element from its parent's, so parents have to be placed first: Walk does this downwards
 * for a whole canvas, while LayoutElement collects one object's ancestors and replays them from
 * the top. Both start from Root, which covers the whole canvas at scale 1.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"

namespace qs {
namespace {

// The child's layout and transform from its parent's.
UiElement Place(const GameObject& o, const UiElement& parent) {
  UiElement e = parent;
  e.object = const_cast<GameObject*>(&o);
  const auto* rt = o.GetComponent<RectTransform>();
  if (!rt || !rt->enabled()) return e;  // a plain object passes its parent's rectangle on
  const auto* fit = o.GetComponent<SafeAreaFitter>();
  if (fit && fit->enabled()) {
    e.layout = fit->FitIn(*parent.canvas, parent.layout);
  } else {
    e.layout = rt->RectIn(parent.layout);
  }
  const Vec3 ls = o.LocalScale();
  const Vec2 k{ls.x, ls.y};
  // Local scale works around the pivot, which stays put. With no parent offset or scale, x 100,
  // width 200, pivot 0.5 and local scale 2 give a pivot at 200 and offset -200, so the edges land
  // at 0 and 400.
  const Vec2 pv{e.layout.x + rt->pivot.x * e.layout.w, e.layout.y + rt->pivot.y * e.layout.h};
  e.offset = {parent.offset.x + parent.scale.x * pv.x * (1 - k.x),
              parent.offset.y + parent.scale.y * pv.y * (1 - k.y)};
  e.scale = {parent.scale.x * k.x, parent.scale.y * k.y};
  return e;
}

UiElement Root(const Canvas& c) {
  UiElement e;
  e.object = &c.gameObject();
  e.canvas = &c;
  e.layout = c.CanvasRect();
  return e;
}

void Walk(const GameObject& o, const UiElement& parent, std::vector<UiElement>& out) {
  for (GameObject* child : o.Children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto* nested = child->GetComponent<Canvas>(); nested && nested->enabled()) continue;
    UiElement e = Place(*child, parent);
    out.push_back(e);
    Walk(*child, e, out);
  }
}

}  // namespace

void CanvasesInDrawOrder(World& world, std::vector<Canvas*>& out) {
  world.FindObjectsOfType<Canvas>(out);
  // An insertion sort keeps creation order among equals without the buffer
  // a stable sort allocates; there are only a few canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
      std::swap(out[j], out[j - 1]);
}

void LayoutCanvas(const Canvas& canvas, std::vector<UiElement>& out) {
  out.clear();
  Walk(canvas.gameObject(), Root(canvas), out);
}

bool LayoutElement(const GameObject& object, UiElement& out) {
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // A Canvas on the object itself is passed over, so a nested canvas's object is placed in the
    // canvas above it.
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled() && o != &object) {
      canvas = c;
      break;
    }
    chain.push_back(o);
  }
  if (!canvas) return false;
  UiElement e = Root(*canvas);
  // The chain runs from the object upwards, so it is read backwards to place parents first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = Place(**it, e);
  out = e;
  return true;
}

}  // namespace qs
