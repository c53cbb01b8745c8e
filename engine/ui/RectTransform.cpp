#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"

namespace qs {

Rect RectTransform::RectIn(const Rect& p) const {
  const Vec2 aMin{p.x + anchorMin.x * p.w, p.y + anchorMin.y * p.h};
  const Vec2 aMax{p.x + anchorMax.x * p.w, p.y + anchorMax.y * p.h};
  const Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  // The pivot sits at the same fraction of the anchor box, moved by anchoredPosition.
  const Vec2 pivotAt{Lerp(aMin.x, aMax.x, pivot.x) + anchoredPosition.x,
                     Lerp(aMin.y, aMax.y, pivot.y) + anchoredPosition.y};
  return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

Canvas* RectTransform::GetCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Rect RectTransform::CanvasRect() const {
  UiElement e;
  return LayoutElement(gameObject(), e) ? e.CanvasRect() : Rect{};
}

Rect RectTransform::ScreenRect() const {
  UiElement e;
  if (!LayoutElement(gameObject(), e)) return {};
  const Rect r = e.CanvasRect();
  const float s = e.canvas->ScaleFactor();
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace qs
