#pragma once
// Timed routines: C++20 coroutines started by a component.
//
//   Routine Blink() {
//     co_await Seconds{0.5f};       // scaled time
//     co_await NextFrame{};
//     co_await Until{[&] { return ready; }};
//     co_await FadeOut();           // starts another routine and waits for it
//   }
//   RoutineHandle h = StartRoutine(Blink());
//
// Starting runs the body at once up to its first wait. Waits resume at step 7
// of a later frame (next frame, seconds, condition) or at step 11 of the same
// frame (end of frame). A routine stops when its component is destroyed or its
// object is deactivated or destroyed; disabling the component does not stop it.
// A sub-routine (`co_await Child()`) stops with the routine that awaits it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/routine/RoutineHandle.h"
#include "engine/shim/Coroutine.h"

namespace qs {

class World;
class Component;
class RoutineScheduler;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
// Waits until condition() is true. Written inside the co_await expression,
// the condition may capture only values without a destructor (pointers,
// numbers, references, `this`): g++ 12 destroys the temporaries of an await
// expression twice, so a captured string, shared pointer or Ref would be freed
// twice. Such a condition is held in a named Until, which is awaited by
// reference:
//   Until gone{[target] { return !target; }};
//   co_await gone;
template <class F>
struct Until {
  F condition;
};
template <class F>
Until(F) -> Until<F>;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Routine };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineHandle self;
    WaitKind wait = WaitKind::None;
    // Counted down in double: frame steps summed in float fall a frame short
    // of a long wait (12 s at 1/60 s), in double they never do.
    double remaining = 0;
    int64_t waitFrame = 0;
    std::function<bool()> condition;
    RoutineHandle awaited;

    // Frames come from a small per-thread pool of freed ones (Routine.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Returned by every co_await: a child routine (if any) runs its first
    // slice only once this routine is suspended.
    struct WaitAwaiter {
      promise_type* promise = nullptr;
      Routine::Handle child = nullptr;
      bool await_ready() const noexcept { return false; }
      bool await_suspend(Handle) noexcept;
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(Seconds s);
    WaitAwaiter await_transform(RealSeconds s);
    template <class F>
    WaitAwaiter await_transform(Until<F>& u) {
      return WaitUntil([c = &u.condition] { return bool((*c)()); });
    }
    template <class F>
    WaitAwaiter await_transform(const Until<F>& u) {
      return WaitUntil([c = &u.condition] { return bool((*c)()); });
    }
    template <class F>
    requires std::is_trivially_destructible_v<F> WaitAwaiter await_transform(Until<F>&& u) {
      return WaitUntil(std::move(u.condition));
    }
    // A temporary Until whose condition owns something (a captured string,
    // shared pointer, Ref, std::function) is refused: name it first (see Until).
    template <class F>
    requires(!std::is_trivially_destructible_v<F>) WaitAwaiter await_transform(Until<F>&&)
    = delete;
    WaitAwaiter await_transform(Routine child);    // start it under the same owner and wait
    WaitAwaiter await_transform(RoutineHandle h);  // wait for a started routine to end

   private:
    WaitAwaiter WaitUntil(std::function<bool()> c);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_ = nullptr;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Owned by a component: runs now up to the first wait. Returns an empty
  // handle (and logs a warning) when the owner's object is inactive.
  RoutineHandle Start(Component& owner, Routine r);
  void Stop(RoutineHandle h);
  void StopAll(const Component& owner);
  bool Running(RoutineHandle h) const;
  int Count() const;
  void Clear();
  // Ends now every routine whose owner is going (destroyed, destruction
  // requested, or deactivated), so that the locals of its frame are
  // destroyed while the owner's memory is still there. The world calls it
  // before it frees what was destroyed.
  void FinishOwnersGone();

  // Frame steps 7 and 11.
  void ResumeFrame();
  void ResumeEndOfFrame();

 private:
  friend struct Routine::promise_type;
  friend struct Routine::promise_type::WaitAwaiter;
  struct Entry {
    Routine::Handle handle;
    uint32_t generation = 0;
    std::weak_ptr<const void> ownerLife;   // the component
    std::weak_ptr<const void> objectLife;  // its object
    const Component* owner = nullptr;
    uint64_t deactivations = 0;
    std::vector<RoutineHandle> waiters;  // routines waiting for this one
    RoutineHandle child;                 // the sub-routine it awaits: it dies with this one
    bool live = false;
    // Inside resume() or its wait condition: its frame must not be destroyed now.
    bool running = false;
    // Being stopped: it never resumes again and is finished as soon as neither
    // it nor its sub-routine is running.
    bool stopRequested = false;
  };
  RoutineHandle Adopt(Routine::Handle h, const Component& owner, std::weak_ptr<const void> ownerLife,
                      std::weak_ptr<const void> objectLife, uint64_t deactivations);
  void Run(RoutineHandle h);
  bool OwnerGone(const Entry& e) const;
  void Finish(uint32_t index);
  Entry* Get(RoutineHandle h);
  const Entry* Get(RoutineHandle h) const;

  World& world_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  uint32_t nextGeneration_ = 1;
};

}  // namespace qs
