#pragma once
// Base of every behaviour attached to a GameObject. The world calls the
// lifecycle functions in the order documented in docs/frame.md:
//   Awake -> OnEnable -> Start (first frame) -> Update / LateUpdate ... -> OnDisable -> OnDestroy

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/routine/RoutineHandle.h"

namespace qs {

class GameObject;
class World;
class Routine;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies configuration only (used when cloning objects); lifecycle state starts fresh.
  Component(const Component& o)
      : std::enable_shared_from_this<Component>(),
        enabled_(o.enabled_),
        updates_(o.updates_),
        lateUpdates_(o.lateUpdates_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }
  bool Awoken() const { return awoken_; }
  // Destroy() was requested; the component is freed at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

  // Lower runs first; equal orders run in creation order.
  virtual int ExecutionOrder() const { return 0; }
  // The registered type name (scene files), or "" for unregistered types.
  virtual const char* TypeName() const { return ""; }

  // Liveness token for tweens and routines targeting this component.
  std::weak_ptr<const void> Life() const { return std::weak_ptr<const void>(weak_from_this()); }
  template <class T>
  Ref<T> RefTo() {
    return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
  }

  // Timed routines owned by this component (see engine/routine/Routine.h).
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle& h);  // also clears the handle
  void StopAllRoutines();
  bool IsRunning(RoutineHandle h) const;

  // Records whether T overrides Update and LateUpdate, so the world walks
  // only components that have something to do each frame (most have
  // neither). A component made without it is walked as before.
  template <class T>
  static void NoteFrameHooks(Component& c) {
    c.updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    c.lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  }

  // --- lifecycle (override what you need) ---
  virtual void Awake() {}
  // Once, when the batch that made it (a scene loading, an object copied)
  // is complete, for every component in it, on inactive objects too, after
  // the active ones woke: a place to take memory ahead of play, so what first
  // shows in the middle of a run does not allocate in that frame.
  virtual void ReserveAhead() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Pointer on this object's collider: pressed on it, any release after such a
  // press, released over the collider it was pressed on (a click), entered, left.
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  // The application went to the background (true) or came back (false); quit.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;  // OnDestroy ran
  bool freed_ = false;      // taken out of the world, freed at the end of this flush
  bool updates_ = true;
  bool lateUpdates_ = true;
  uint64_t serial_ = 0;  // creation order
};

// c as a T, or null. Looking a component up by type is done for every
// interface element in every frame: for a final class the exact class is the
// whole answer, one comparison instead of a dynamic_cast's walk of the
// class tree.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<std::remove_cv_t<T>>)
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

}  // namespace qs
