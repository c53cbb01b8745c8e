#include "engine/core/PointerDispatcher.h"

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/World.h"

namespace qs {
template <class F>
void PointerDispatcher::Send(GameObject* o, F f) {
  if (!o || o->IsDestroyRequested()) return;
  // A handler may add or remove components: walk a copy, held in a list kept
  // for its memory and emptied afterwards so it keeps no component alive.
  sendScratch_.assign(o->Components().begin(), o->Components().end());
  for (auto& c : sendScratch_)
    if (c->IsActiveAndEnabled() && !c->IsDestroyRequested()) f(*c);
  sendScratch_.clear();
}

GameObject* PointerDispatcher::HitUnderPointer(World& world) {
  Camera* cam = world.MainCamera();
  if (!cam) return nullptr;
  const Vec2 px = world.input().PointerPosition();
  Vec3 origin, dir;
  cam->ScreenPointToRay(px, origin, dir);
  GameObject* best = nullptr;
  float bestDepth = 0;
  uint64_t bestOrder = 0;
  size_t order = 0;
  // Walks the live list of colliders (nothing here adds or removes one);
  // `order` only has to grow along creation order for the tie-break.
  for (Collider* c : world.ComponentsOfType<Collider>()) {
    ++order;
    if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
    if (!cam->SeesLayer(c->gameObject().layer())) continue;
    float depth;
    if (c->Is3D()) {
      float t;
      if (!c->Raycast(origin, dir, t)) continue;
      depth = origin.z + t;
    } else {
      if (!c->OverlapPoint(origin.xy())) continue;
      depth = c->WorldDepth();
    }
    if (!best || depth < bestDepth || (depth == bestDepth && order > bestOrder)) {
      best = &c->gameObject();
      bestDepth = depth;
      bestOrder = order;
    }
  }
  return best;
}

void PointerDispatcher::Dispatch(World& world, bool blockedByUi) {
  Input& in = world.input();
  GameObject* target = blockedByUi ? nullptr : HitUnderPointer(world);

  GameObject* old = hovered_.get();
  if (target != old) {
    Send(old, [](Component& c) { c.OnPointerExit(); });
    hovered_ = target ? target->GetRef() : Ref<GameObject>();
    Send(target, [](Component& c) { c.OnPointerEnter(); });
  }
  if (in.PointerPressed() && target) {
    pressed_ = target->GetRef();
    Send(target, [](Component& c) { c.OnPointerDown(); });
  }
  if (in.PointerReleased()) {
    GameObject* p = pressed_.get();
    pressed_.reset();
    if (p) {
      Send(p, [](Component& c) { c.OnPointerUp(); });
      if (p == target) Send(p, [](Component& c) { c.OnPointerClick(); });
    }
  }
}

}  // namespace qs
