#pragma once
// Where scene objects are drawn, as world-space boxes: what the layout fitter
// keeps in view and what the state dump reports as the layout's items.

#include <optional>

#include "engine/core/Math.h"

namespace qs {
class Drawable;
class GameObject;
}  // namespace qs

namespace qs::game {

// The axis-aligned world box one drawable covers (its object's transform
// applied); none for a drawable whose extent is unknown.
std::optional<Rect> DrawnBounds(const Drawable& d);

// The union over the object and everything under it that is drawn; inactive
// objects count only when asked. None when nothing is drawn there.
std::optional<Rect> DrawnBounds(const GameObject& root, bool includeInactive = false);

Rect Union(const Rect& a, const Rect& b);
// True when the two boxes share more than an edge.
bool Overlaps(const Rect& a, const Rect& b);

}  // namespace qs::game
