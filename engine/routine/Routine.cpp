#include "engine/routine/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qs {

using Promise = Routine::promise_type;

namespace {

// Routines come and go all through play (a state check after every word, a
// sequence per popup), and a coroutine's frame is a heap block. Freed frames
// are kept by size, a few of each, for the next routine that needs that
// much, so starting one in the middle of play usually takes no memory.
//
// The pool is trivially destructible, so a frame freed while the thread's
// other objects are going (a world destroyed at exit) still finds it; the
// closer, made on the thread's first kept frame, returns the kept blocks and
// closes the pool when the thread ends.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are kept
constexpr uint32_t kFramesKept = 16;       // of each size

struct FramePool {
  struct SizeClass {
    void* frames[kFramesKept];
    uint32_t count;
  };
  SizeClass classes[kFrameClasses];
  bool closed;
};
thread_local FramePool tFramePool{};

struct FramePoolCloser {
  ~FramePoolCloser() {
    for (FramePool::SizeClass& c : tFramePool.classes)
      while (c.count > 0) ::operator delete(c.frames[--c.count]);
    tFramePool.closed = true;
  }
  void Arm() {}
};
thread_local FramePoolCloser tFramePoolCloser;

// The size class of a frame of n bytes, or kFrameClasses when it is not kept.
std::size_t FrameClass(std::size_t n) {
  const std::size_t k = (n + kFrameGrain - 1) / kFrameGrain;
  return k == 0 || k > kFrameClasses ? kFrameClasses : k - 1;
}

}  // namespace

void* Promise::operator new(std::size_t size) {
  const std::size_t k = FrameClass(size);
  if (k == kFrameClasses) return ::operator new(size);
  FramePool::SizeClass& c = tFramePool.classes[k];
  if (c.count > 0 && !tFramePool.closed) return c.frames[--c.count];
  return ::operator new((k + 1) * kFrameGrain);
}

void Promise::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t k = FrameClass(size);
  if (k != kFrameClasses && !tFramePool.closed) {
    FramePool::SizeClass& c = tFramePool.classes[k];
    if (c.count < kFramesKept) {
      tFramePoolCloser.Arm();
      c.frames[c.count++] = frame;
      return;
    }
  }
  ::operator delete(frame);
}

using Awaiter = Promise::WaitAwaiter;

void Promise::unhandled_exception() {
  Log::Error("A timed routine ended with an exception; it was stopped.");
}

Awaiter Promise::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  return {this};
}
Awaiter Promise::await_transform(EndOfFrame) {
  wait = WaitKind::EndOfFrame;
  return {this};
}
Awaiter Promise::await_transform(Seconds s) {
  wait = WaitKind::Seconds;
  remaining = s.seconds;
  return {this};
}
Awaiter Promise::await_transform(RealSeconds s) {
  wait = WaitKind::RealSeconds;
  remaining = s.seconds;
  return {this};
}
Awaiter Promise::WaitUntil(std::function<bool()> c) {
  wait = WaitKind::Until;
  condition = std::move(c);
  return {this};
}
Awaiter Promise::await_transform(RoutineHandle h) {
  wait = WaitKind::Routine;
  awaited = h;
  return {this};
}
Awaiter Promise::await_transform(Routine child) {
  wait = WaitKind::Routine;
  awaited = {};
  return {this, child.Release()};
}

bool Awaiter::await_suspend(Handle) noexcept {
  Promise& p = *promise;
  if (p.wait == WaitKind::Routine) {
    RoutineScheduler* s = p.scheduler;
    if (!s) {
      if (child) child.destroy();
      return false;
    }
    if (child) {
      const RoutineScheduler::Entry* mine = s->Get(p.self);
      if (!mine) {
        child.destroy();
        return false;
      }
      // Stopped already (it stopped itself, or its owner went, in this
      // slice): the child never starts, and this routine ends at this wait.
      if (mine->stopRequested) {
        child.destroy();
        return true;
      }
      p.awaited = s->Adopt(child, *mine->owner, mine->ownerLife, mine->objectLife, mine->deactivations);
      child = nullptr;
      s->Get(p.self)->child = p.awaited;  // looked up again: adopting may have grown the table
      s->Run(p.awaited);                  // its first slice, now that this routine is suspended
    }
    if (const RoutineScheduler::Entry* mine = s->Get(p.self); !mine || mine->stopRequested) return true;
    RoutineScheduler::Entry* e = s->Get(p.awaited);
    if (!e || !e->live) return false;  // already over: carry straight on
    e->waiters.push_back(p.self);
    return true;
  }
  p.waitFrame = p.scheduler ? p.scheduler->world_.time().FrameCount() : 0;
  return true;
}

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_)
    if (e.handle) {
      e.handle.destroy();
      e.handle = nullptr;
      e.live = false;
    }
  entries_.clear();
  free_.clear();
}

RoutineScheduler::Entry* RoutineScheduler::Get(RoutineHandle h) {
  if (!h || h.index >= entries_.size()) return nullptr;
  Entry& e = entries_[h.index];
  return (e.live && e.generation == h.generation) ? &e : nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::Get(RoutineHandle h) const {
  return const_cast<RoutineScheduler*>(this)->Get(h);
}

RoutineHandle RoutineScheduler::Adopt(Routine::Handle h, const Component& owner,
                                      std::weak_ptr<const void> ownerLife,
                                      std::weak_ptr<const void> objectLife, uint64_t deactivations) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  e = Entry{};
  e.handle = h;
  e.generation = nextGeneration_++;
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  e.ownerLife = std::move(ownerLife);
  e.objectLife = std::move(objectLife);
  e.owner = &owner;
  e.deactivations = deactivations;
  e.live = true;
  RoutineHandle rh{index, e.generation};
  h.promise().scheduler = this;
  h.promise().self = rh;
  return rh;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return {};
  GameObject& o = owner.gameObject();
  if (!o.activeInHierarchy() || o.IsDestroyRequested()) {
    Log::Warning("A routine could not be started because '" + o.name() + "' is inactive.");
    h.destroy();
    return {};
  }
  RoutineHandle rh = Adopt(h, owner, owner.Life(), o.Life(), o.DeactivationCount());
  Run(rh);
  return Get(rh) ? rh : RoutineHandle{};
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
  if (e.ownerLife.expired() || e.objectLife.expired()) return true;
  const GameObject& o = e.owner->gameObject();
  // Destruction requested counts as gone: its routines never run again.
  return e.owner->IsDestroyRequested() || o.IsDestroyRequested() ||
         o.DeactivationCount() != e.deactivations || !o.activeInHierarchy();
}

void RoutineScheduler::Run(RoutineHandle h) {
  Entry* e = Get(h);
  if (!e) return;
  if (e->stopRequested || OwnerGone(*e)) {
    Finish(h.index);  // a routine being stopped never resumes
    return;
  }
  if (e->running) return;  // never re-enter a routine that is on the stack
  Routine::Handle co = e->handle;
  co.promise().wait = Routine::WaitKind::None;
  e->running = true;
  co.resume();  // may start routines: entries_ can grow, so look the entry up again
  Entry* after = Get(h);
  if (!after) return;
  after->running = false;
  if (after->stopRequested || after->handle.done()) Finish(h.index);
}

void RoutineScheduler::Finish(uint32_t index) {
  if (!entries_[index].live) return;
  entries_[index].stopRequested = true;
  if (entries_[index].running) return;  // finished when it suspends
  // The sub-routine goes first: it may be using its parent's locals. If it is
  // on the stack, this routine is finished when it is (it waits for it).
  if (const RoutineHandle child = entries_[index].child; Get(child)) {
    Finish(child.index);
    if (Get(child)) return;
  }
  Entry& e = entries_[index];  // finishing the child may have grown the table
  if (!e.live) return;
  e.live = false;
  Routine::Handle co = e.handle;
  e.handle = nullptr;
  std::vector<RoutineHandle> waiters = std::move(e.waiters);
  free_.push_back(index);
  if (co) co.destroy();
  // Those waiting for this routine go on now; they may finish in turn.
  for (RoutineHandle w : waiters) {
    Entry* we = Get(w);
    if (we && we->handle.promise().wait == Routine::WaitKind::Routine) Run(w);
  }
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (Get(h)) Finish(h.index);
}

void RoutineScheduler::StopAll(const Component& owner) {
  // All are marked first: finishing one wakes those waiting for it, and a
  // parent marked as stopping is finished instead of resumed past its await.
  for (Entry& e : entries_)
    if (e.live && e.owner == &owner) e.stopRequested = true;
  for (uint32_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live && entries_[i].owner == &owner && entries_[i].stopRequested) Finish(i);
}

bool RoutineScheduler::Running(RoutineHandle h) const {
  const Entry* e = Get(h);
  return e && !e->stopRequested;
}

// --- the component's side ---

RoutineHandle Component::StartRoutine(Routine r) { return world().routines().Start(*this, std::move(r)); }
void Component::StopRoutine(RoutineHandle& h) {
  world().routines().Stop(h);
  h = {};
}
void Component::StopAllRoutines() { world().routines().StopAll(*this); }
bool Component::IsRunning(RoutineHandle h) const { return world().routines().Running(h); }

int RoutineScheduler::Count() const {
  int n = 0;
  for (auto& e : entries_) n += e.live ? 1 : 0;
  return n;
}

void RoutineScheduler::ResumeFrame() {
  const int64_t frame = world_.time().FrameCount();
  const double dt = world_.time().DeltaTime(), udt = world_.time().UnscaledDeltaTime();
  const size_t n = entries_.size();
  for (uint32_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.live) continue;
    if (e.running) continue;
    if (e.stopRequested || OwnerGone(e)) {
      Finish(i);
      continue;
    }
    auto& p = e.handle.promise();
    if (p.waitFrame >= frame) continue;  // began waiting this frame
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::NextFrame:
      case Routine::WaitKind::None:
        ready = true;
        break;
      // Within the shared tolerance: 0.15 s is nine steps of 1/60 s, not ten.
      case Routine::WaitKind::Seconds:
        p.remaining -= dt;
        ready = p.remaining <= kTimeTolerance;
        break;
      case Routine::WaitKind::RealSeconds:
        p.remaining -= udt;
        ready = p.remaining <= kTimeTolerance;
        break;
      case Routine::WaitKind::Until:
        if (!p.condition) {
          ready = true;
          break;
        }
        // The routine counts as running while its condition runs: a condition
        // that stops it (or destroys its owner) must not free itself.
        e.running = true;
        ready = p.condition();
        entries_[i].running = false;  // the condition may have grown the table: no `e` now
        if (entries_[i].stopRequested || OwnerGone(entries_[i])) {
          Finish(i);
          continue;
        }
        break;
      case Routine::WaitKind::EndOfFrame:
      case Routine::WaitKind::Routine:
        break;
    }
    if (ready) Run({i, entries_[i].generation});
  }
}

void RoutineScheduler::FinishOwnersGone() {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.live && !e.running && (e.stopRequested || OwnerGone(e))) Finish(i);
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  const size_t n = entries_.size();
  for (uint32_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.live || e.running) continue;
    if (e.stopRequested || OwnerGone(e)) {
      Finish(i);
      continue;
    }
    if (e.handle.promise().wait == Routine::WaitKind::EndOfFrame) Run({i, e.generation});
  }
}

}  // namespace qs
