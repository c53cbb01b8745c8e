#include "game/ui/DrawnBounds.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/render/Disc.h"
#include "engine/render/Drawable.h"
#include "engine/render/Line.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Triangle.h"

namespace qs::game {
namespace {

// The box around local points carried into the world by the object's transform.
Rect WorldBox(const GameObject& o, std::initializer_list<Vec2> local, float pad = 0) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec2& p : local) {
    const Vec3 w = o.TransformPoint({p.x, p.y, 0});
    x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
  }
  return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

Rect Box(const GameObject& o, float hw, float hh) {
  return WorldBox(o, {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}});
}

}  // namespace

std::optional<Rect> DrawnBounds(const Drawable& d) {
  const GameObject& o = d.gameObject();
  if (auto* r = dynamic_cast<const RoundedRect*>(&d)) return Box(o, r->width * 0.5f, r->height * 0.5f);
  if (auto* c = dynamic_cast<const Disc*>(&d)) return Box(o, c->radius, c->radius);
  if (auto* s = dynamic_cast<const Sprite*>(&d)) return Box(o, s->size.x * 0.5f, s->size.y * 0.5f);
  if (auto* t = dynamic_cast<const TextLabel*>(&d))
    return t->text().empty() ? std::nullopt : std::optional(t->Bounds());
  if (auto* t = dynamic_cast<const Triangle*>(&d)) return WorldBox(o, {t->a, t->b, t->c});
  if (auto* l = dynamic_cast<const Line*>(&d)) return WorldBox(o, {l->start, l->end}, l->thickness * 0.5f);
  return std::nullopt;
}

std::optional<Rect> DrawnBounds(const GameObject& root, bool includeInactive) {
  std::optional<Rect> out;
  for (const Drawable* d : root.GetComponentsInChildren<Drawable>(includeInactive)) {
    if (!includeInactive && !d->enabled()) continue;
    if (const std::optional<Rect> b = DrawnBounds(*d)) out = out ? Union(*out, *b) : *b;
  }
  return out;
}

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace qs::game
