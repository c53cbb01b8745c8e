#pragma once
// The "one live instance" rule of components reached through a static
// accessor: the first live instance claims the slot in Awake; a later copy
// finds it taken and removes itself. The slot is a Ref, so a reloaded scene's
// new instance takes over as soon as the old one is freed, without the old
// one having to clear anything.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace qs {

template <class T>
class SingleInstance {
 public:
  static T* Get() { return Slot().get(); }
  // True when `self` holds the slot afterwards.
  static bool Claim(T& self) {
    T* cur = Get();
    if (cur && cur != &self && !cur->IsDestroyRequested()) return false;
    Slot() = self.template RefTo<T>();
    return true;
  }
  // Claims, or destroys the newcomer's whole object (the usual rule).
  static bool ClaimOrDestroyObject(T& self) {
    if (Claim(self)) return true;
    self.world().Destroy(&self.gameObject());
    return false;
  }
  // Claims, or destroys only the newcomer component.
  static bool ClaimOrDestroyComponent(T& self) {
    if (Claim(self)) return true;
    self.world().Destroy(&self);
    return false;
  }
  static void Release(T& self) {
    if (Get() == &self) Slot().reset();
  }

 private:
  static Ref<T>& Slot() {
    static Ref<T> r;
    return r;
  }
};

}  // namespace qs
