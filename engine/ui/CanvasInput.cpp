/*
 * Turns the world's pointer input into presses and clicks on canvas controls. A press is raycast
 * to a graphic, climbs to the nearest handler and marks the canvas as held; the release is raycast
 * again and clicks only if it climbs to the same button. Between the two the state lives on the
 * canvas, so DispatchPointer needs to see both the press and the release.
 */
#include "engine/ui/CanvasInput.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/UiGraphic.h"

namespace qs {
namespace {

template <class T>
T* EnabledOn(const GameObject& o) {
  T* found = nullptr;
  o.ForEachComponent<T>([&](T& c) {
    if (!found && c.enabled() && !c.IsDestroyRequested()) found = &c;
  });
  return found;
}

// The nearest object from `from` up to its canvas that has any of the handler types.
template <class... Ts>
GameObject* HandlerUp(GameObject* from, const Canvas* canvas) {
  for (GameObject* o = from; o; o = o->parent()) {
    // The nearest object with any of the types wins: a PointerDownTrigger on an icon inside a
    // Button takes the press, and that Button is not pressed.
    if ((EnabledOn<Ts>(*o) || ...)) return o;
    // The canvas's own object is tested before the climb stops here.
    if (canvas && o == &canvas->gameObject()) break;
  }
  return nullptr;
}

}  // namespace

CanvasInput& CanvasInput::Shared() {
  static CanvasInput input;
  return input;
}

UiHit CanvasInput::Raycast(World& world, Vec2 px, CanvasScratch& scratch) {
  std::vector<Canvas*>& canvases = scratch.canvases;
  std::vector<UiElement>& elements = scratch.elements;
  CanvasesInDrawOrder(world, canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    const float s = c->ScaleFactor();
    const Vec2 p{px.x / s, px.y / s};
    LayoutCanvas(*c, elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (!e->CanvasRect().Contains(p)) continue;
      UiGraphic* hit = nullptr;
      e->object->ForEachComponent<UiGraphic>([&](UiGraphic& g) {
        if (!hit && g.raycastTarget && g.enabled() && !g.IsDestroyRequested()) hit = &g;
      });
      if (hit) return {hit, c};
    }
  }
  return {};
}

bool CanvasInput::IsPointerOverControl(World& world) const {
  return bool(Raycast(world, world.input().PointerPosition(), scratch_));
}

bool CanvasInput::DispatchPointer(World& world) {
  const Input& in = world.input();
  bool consumed = false;
  if (in.PointerPressed()) {
    if (UiHit hit = Raycast(world, in.PointerPosition(), scratch_)) {
      consumed = true;
      Canvas* canvas = hit.canvas;
      canvas->holding_ = true;
      canvas->pressedButton_.reset();
      GameObject* target = HandlerUp<PointerDownTrigger, Button>(&hit.graphic->gameObject(), canvas);
      if (target) {
        // Keep a handle: a listener may destroy the control.
        Ref<GameObject> keep = target->GetRef();
        // A Button that is not interactable still ends the climb, so the press does not pass to a
        // handler above it.
        if (Button* b = EnabledOn<Button>(*target); b && b->interactable) {
          canvas->pressedButton_ = b->RefTo<Button>();
          b->SetPressed(true);
        }
        for (PointerDownTrigger* t : target->GetComponents<PointerDownTrigger>())
          if (keep && t->IsActiveAndEnabled()) t->onPointerDown.Invoke();
      }
    }
  }
  // A press that began on a control keeps the world out until it is released.
  // The canvases are listed first: a click handler may add or remove some.
  world.FindObjectsOfType<Canvas>(held_);
  // Runs after the press step, so a press and release reported in the same call can still click.
  for (Canvas* c : held_) {
    if (!c->holding_) continue;
    consumed = true;
    if (!in.PointerReleased()) continue;
    // Cleared before Click, so listeners find the press already over.
    c->holding_ = false;
    Button* pressed = c->pressedButton_.get();
    c->pressedButton_.reset();
    // Null when the press landed on no interactable Button; the release is still consumed.
    if (!pressed) continue;
    pressed->SetPressed(false);
    UiHit over = Raycast(world, in.PointerPosition(), scratch_);
    GameObject* releaseTarget = over ? HandlerUp<Button>(&over.graphic->gameObject(), over.canvas) : nullptr;
    if (releaseTarget == &pressed->gameObject()) pressed->Click();
  }
  held_.clear();
  return consumed;
}

}  // namespace qs
