#pragma once
// Marker components: no behaviour, only there to be found. The endless
// interface finds its scene objects by these instead of by names, so the
// scene can be rebuilt and renamed freely.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"

namespace qs::game {

#define QS_MARKER(Name)                                     \
  class Name : public Component {                           \
   public:                                                  \
    const char* TypeName() const override { return #Name; } \
  };

QS_MARKER(EndlessEndGameHiderRef)
QS_MARKER(EndlessEndGameScoreTextRef)
QS_MARKER(EndlessHudScoreTextRef)
QS_MARKER(EndlessHudScoreShadowTextRef)
QS_MARKER(EndlessHudHighScoreTextRef)
QS_MARKER(EndlessHudHighScoreShadowTextRef)
QS_MARKER(EndlessHudHighScoreSymbolRef)
QS_MARKER(EndlessHudHighScoreBackgroundRef)
QS_MARKER(EndlessHudHighScoreBackgroundShadowRef)
QS_MARKER(EndlessMenuRootRef)
QS_MARKER(EndlessMenuToggleButtonRef)
QS_MARKER(EndlessRecordBreakParticlesRef)
// The night-mode overlay, and the theme button that picks the night theme.
QS_MARKER(NightModeHider)
QS_MARKER(NightMode)

#undef QS_MARKER

// A theme button's colour dot: the theme's colour is the colour of its shape.
class EndlessMenuColorDotRef : public Component {
 public:
  const char* TypeName() const override { return "EndlessMenuColorDotRef"; }
  Ref<Drawable> colorShape;  // the shape on the dot's own object when unset

  Color GetDotColor() const {
    if (Drawable* d = colorShape.get()) return d->color;
    return Color::White();
  }
  void Awake() override { TakeShapeIfUnset(); }
  void TakeShapeIfUnset() {
    if (!colorShape)
      if (Drawable* d = gameObject().GetComponent<Drawable>()) colorShape = d->RefTo<Drawable>();
  }
};

// The first component of a marker's type in the loaded scenes, inactive objects included.
template <class Marker>
Marker* FindMarker(const World& world) {
  for (Marker* m : world.ComponentsOfType<Marker>())
    if (!m->IsDestroyRequested()) return m;
  return nullptr;
}

// The component of kind C on the object of the first marker of its type.
template <class Marker, class C>
C* GetComponentFromMarker(const World& world) {
  Marker* m = FindMarker<Marker>(world);
  return m ? m->gameObject().template GetComponent<C>() : nullptr;
}

void RegisterEndlessRefs();

}  // namespace qs::game
