// The tween pool: slots, their recycling, and creating tweens and sequences.
#include "engine/tween/TweenSlots.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qs {

float FiniteSeconds(float seconds, const char* what) {
  if (std::isfinite(seconds)) return seconds;
  Log::Warning(std::string("[Tween] ") + what + " of " + std::to_string(seconds) +
               " s is not a finite time: 0 s is used");
  return 0;
}

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {
  static_assert(sizeof(Slot) == 128, "a tween's hot part is two cache lines");
  // Id entries made ahead, so the first time many tweens carry ids at once
  // (a level-up settling every card and tile) takes no memory in that frame.
  Impl& m = *impl_;
  m.ids.reserve(4 * Impl::kSpareIds);
  m.idNames.reserve(4 * Impl::kSpareIds);
  m.spareIds.reserve(Impl::kSpareIds);
  m.spareIdNames.reserve(Impl::kSpareIds);
  Impl::IdMap ids;
  Impl::IdNameMap names;
  while (m.spareIds.size() < Impl::kSpareIds) {
    std::string text;
    text.reserve(Impl::kIdRoom);
    m.spareIds.push_back(ids.extract(ids.emplace(std::move(text), Impl::IdEntry{0, 0}).first));
    m.spareIdNames.push_back(names.extract(names.emplace(0u, nullptr).first));
  }
}

TweenManager::~TweenManager() {
  // Destroying the pools destroys the tweens' lambdas; anything they call back
  // into finds the manager closed (every entry point checks destroying_).
  destroying_ = true;
  ++busy_;
  impl_.reset();
}

TweenManager::Slot* TweenManager::Live(uint32_t index, uint32_t gen) {
  if (destroying_ || index >= impl_->slots.Size()) return nullptr;
  Slot& s = impl_->slots[index];
  return (s.gen == gen && !(s.flags & kDead)) ? &s : nullptr;
}
const TweenManager::Slot* TweenManager::Live(uint32_t index, uint32_t gen) const {
  return const_cast<TweenManager*>(this)->Live(index, gen);
}

void TweenManager::SetCapacity(int tweens, int sequences) {
  if (destroying_) return;
  Impl& m = *impl_;
  const uint32_t want = static_cast<uint32_t>(std::max(tweens, 0));
  m.slots.Reserve(want);
  m.cold.Reserve(want);
  m.active.reserve(want);
  m.freeSlots.reserve(want);
  m.pendingFree.reserve(want);
  // Hand out the fresh slots in index order.
  std::vector<uint32_t> fresh;
  while (m.slots.Size() < want) {
    fresh.push_back(m.slots.Add());
    m.cold.Add();
  }
  m.freeSlots.insert(m.freeSlots.begin(), fresh.rbegin(), fresh.rend());
  const uint32_t seqWant = static_cast<uint32_t>(std::max(sequences, 0));
  m.seqs.Reserve(seqWant);
  m.freeSeqs.reserve(seqWant);
  std::vector<uint32_t> freshSeqs;
  while (m.seqs.Size() < seqWant) freshSeqs.push_back(m.seqs.Add());
  m.freeSeqs.insert(m.freeSeqs.begin(), freshSeqs.rbegin(), freshSeqs.rend());
}

uint32_t TweenManager::NextRandom() {
  rng_ = rng_ * 1664525u + 1013904223u;
  return Mix(rng_);
}

// ---- Allocation and recycling -----------------------------------------------

namespace {
// Room in a list of pool indices for every index of the chunk that holds
// `added`, the pool's newest entry.
template <class List>
void ReserveForPool(List& list, uint32_t added) {
  constexpr uint32_t chunk = StablePool<uint32_t>::kChunk;  // the same for every pool
  const size_t room = size_t(added / chunk + 1) * chunk;
  if (list.capacity() < room) list.reserve(room);
}
}  // namespace

uint32_t TweenManager::AllocSlot(Kind kind) {
  Impl& m = *impl_;
  uint32_t i;
  if (!m.freeSlots.empty()) {
    i = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    i = m.slots.Add();
    m.cold.Add();
    // Every slot may be free, or waiting to be freed, at once: the room for
    // that comes with the slots (a pool chunk at a time), not later when
    // tweens end in the middle of play.
    ReserveForPool(m.freeSlots, i);
    ReserveForPool(m.pendingFree, i);
  }
  Slot& s = m.slots[i];
  s.flags = 0;
  s.kind = kind;
  s.ease = defaultEase_;
  s.loopType = LoopType::Restart;
  s.dims = 1;
  s.epoch = 0;
  s.loops = 1;
  s.completed = 0;
  s.duration = 0;
  s.delayLeft = 0;
  s.loopTime = 0;
  s.data = kNone;
  Cold& c = m.cold[i];
  c.delay = 0;
  c.customEase = nullptr;
  c.idKey = 0;
  c.targetKey = nullptr;
  // Entries of ended tweens linger until the next compaction; drop them
  // rather than grow the list (not while a walk over the list is running).
  if (m.active.size() == m.active.capacity() && walks_ == 0) Compact();
  m.active.push_back({i, s.gen});
  ++activeCount_;
  return i;
}

void TweenManager::Recycle(uint32_t i) {
  Impl& m = *impl_;
  Slot& s = m.slots[i];
  if (s.kind == Kind::Sequence && s.data != kNone) {
    SeqData& q = m.seqs[s.data];
    q.children.clear();  // keeps its capacity for the next sequence
    m.freeSeqs.push_back(s.data);
  } else if (s.kind == Kind::Path && s.data != kNone) {
    m.freePaths.push_back(s.data);
  }
  s.data = kNone;
  s.setter.Reset();
  s.life.reset();
  ReleaseId(m.cold[i].idKey);
  m.cold[i].idKey = 0;
  Cold& c = m.cold[i];
  c.getter.Reset();
  for (auto& cb : c.cb) cb.Reset();
  if (++s.gen == 0) s.gen = 1;
  s.flags = kDead;
  m.freeSlots.push_back(i);
}

void TweenManager::FlushFrees() {
  Impl& m = *impl_;
  if (m.flushing || destroying_) return;
  m.flushing = true;
  ++busy_;  // destroying a lambda may run code that calls us again
  while (!m.pendingFree.empty()) {
    const uint32_t i = m.pendingFree.back();
    m.pendingFree.pop_back();
    Recycle(i);
  }
  --busy_;
  m.flushing = false;
}

void TweenManager::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  Impl& m = *impl_;
  auto keep = [&](const Impl::Entry& e) {
    const Slot& s = m.slots[e.index];
    return s.gen == e.gen && !(s.flags & (kDead | kOwned));
  };
  m.active.erase(
      std::remove_if(m.active.begin(), m.active.end(), [&](const Impl::Entry& e) { return !keep(e); }),
      m.active.end());
}

// ---- Creation -----------------------------------------------------------------

Tween TweenManager::CreateValue(int dims, const float* from, const float* to, float duration, Setter setter,
                                Getter getter) {
  if (destroying_) return {};
  const uint32_t i = AllocSlot(Kind::Value);
  Slot& s = SlotAt(i);
  s.dims = static_cast<uint8_t>(dims);
  for (int d = 0; d < 4; ++d) {
    s.to[d] = to[d];
    s.from[d] = from ? from[d] : 0.0f;
  }
  if (from) s.flags |= kFromGiven;
  s.duration = std::max(FiniteSeconds(duration, "a tween's duration"), 0.0f);
  s.setter = std::move(setter);
  ColdAt(i).getter = std::move(getter);
  return Tween(this, i, s.gen);
}

Tween TweenManager::CreatePunch(Vec3 strength, float duration, int vibrato, float elasticity, Setter st,
                                Getter g) {
  Tween t = CreateValue(3, nullptr, kZero4, duration, std::move(st), std::move(g));
  if (!t.mgr_) return t;
  Slot& s = SlotAt(t.index_);
  s.kind = Kind::Punch;
  Cold& c = ColdAt(t.index_);
  c.strength = reducedMotion_ ? Vec3{0, 0, 0} : strength;
  c.amount = std::clamp(elasticity, 0.0f, 1.0f);
  c.segments = std::max(1, static_cast<int32_t>(std::lround(std::max(vibrato, 0) * s.duration)));
  return t;
}

Tween TweenManager::CreateShake(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                                Setter st, Getter g) {
  Tween t = CreateValue(3, nullptr, kZero4, duration, std::move(st), std::move(g));
  if (!t.mgr_) return t;
  Slot& s = SlotAt(t.index_);
  s.kind = Kind::Shake;
  Cold& c = ColdAt(t.index_);
  c.strength = reducedMotion_ ? Vec3{0, 0, 0} : strength;
  c.amount = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
  c.segments = std::max(2, static_cast<int32_t>(std::lround(std::max(vibrato, 0) * s.duration)));
  c.seed = NextRandom();
  if (fadeOut) s.flags |= kFadeOut;
  return t;
}

Tween TweenManager::CreatePath(std::span<const Vec3> points, float duration, int subdivisions, Setter st,
                               Getter g) {
  Tween t = CreateValue(3, nullptr, kZero4, duration, std::move(st), std::move(g));
  if (!t.mgr_) return t;
  Impl& m = *impl_;
  uint32_t d;
  if (!m.freePaths.empty()) {
    d = m.freePaths.back();
    m.freePaths.pop_back();
  } else {
    d = m.paths.Add();
    ReserveForPool(m.freePaths, d);
  }
  PathData& p = m.paths[d];
  p.points.resize(points.size() + 1);
  std::copy(points.begin(), points.end(), p.points.begin() + 1);
  p.cum.clear();
  p.subdivisions = std::max(1, subdivisions);
  // The arc lengths are measured when the tween starts, perhaps frames from
  // now: their room is taken with the points.
  p.cum.reserve(points.size() * size_t(p.subdivisions) + 1);
  Slot& s = SlotAt(t.index_);
  s.kind = Kind::Path;
  s.data = d;
  return t;
}

Tween TweenManager::DelayedCall(float delay, TweenCallback fn) {
  if (destroying_) return {};
  const uint32_t i = AllocSlot(Kind::Call);
  Slot& s = SlotAt(i);
  s.delayLeft = ColdAt(i).delay = std::max(FiniteSeconds(delay, "a delayed call's delay"), 0.0f);
  if (fn) {
    ColdAt(i).cb[kOnComplete] = std::move(fn);
    s.flags |= kHasCallback0 << kOnComplete;
  }
  return Tween(this, i, s.gen);
}

Sequence TweenManager::NewSequence() {
  if (destroying_) return {};
  Impl& m = *impl_;
  const uint32_t i = AllocSlot(Kind::Sequence);
  uint32_t d;
  if (!m.freeSeqs.empty()) {
    d = m.freeSeqs.back();
    m.freeSeqs.pop_back();
  } else {
    d = m.seqs.Add();
    ReserveForPool(m.freeSeqs, d);
  }
  SeqData& q = m.seqs[d];
  q.children.clear();
  q.duration = q.lastStart = q.loopTime = q.position = 0;
  q.cursor = 0;
  Slot& s = SlotAt(i);
  s.data = d;
  return Sequence(this, i, s.gen);
}

}  // namespace qs
