// The tween pool and its stepping. Design notes:
//  - Slots live in fixed-size chunks that never move, so a callback running out
//    of a slot (or a reference held across a callback) stays valid even when a
//    callback creates tweens and the pool grows.
//  - Nothing is freed while a callback may be on the stack: ended tweens are
//    marked dead at once (handles report them inactive) and recycled when the
//    outermost manager call returns. A slot's generation changes on recycling,
//    which is what turns old handles stale.
//  - Every callback is followed by a check of the slot's generation, death
//    flag and epoch (bumped by Goto/Complete/Restart/Kill), so a callback that
//    kills, completes or rewinds its own tween never leaves the caller working
//    on a state it no longer owns.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace qs {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr float kZero4[4] = {0, 0, 0, 0};
constexpr double kInf = std::numeric_limits<double>::infinity();
// A lag spike must not turn a fast infinite loop into millions of callbacks.
constexpr int32_t kMaxLoopsPerStep = 1000;

enum Flag : uint32_t {
  kDead = 1u << 0,   // left the manager; recycled once no callback is running
  kOwned = 1u << 1,  // nested in a sequence
  kPaused = 1u << 2,
  kUnscaled = 1u << 3,
  kRelative = 1u << 4,
  kHasLife = 1u << 5,
  kCaptured = 1u << 6,    // start value read
  kStartFired = 1u << 7,  // OnStart has run for this pass
  kComplete = 1u << 8,
  kStepped = 1u << 9,  // advanced at least once (too late to nest it)
  kCustomEase = 1u << 10,
  kSilenced = 1u << 11,  // dropped because its target died: no more callbacks
  kFadeOut = 1u << 12,
  kFromGiven = 1u << 13,
  kHasCallback0 = 1u << 16,  // + which: start, update, step, complete, kill
};
enum Which : int { kOnStart = 0, kOnUpdate = 1, kOnStep = 2, kOnComplete = 3, kOnKill = 4 };

template <class T>
class StablePool {
 public:
  static constexpr uint32_t kShift = 8;
  static constexpr uint32_t kChunk = 1u << kShift;

  T& operator[](uint32_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  const T& operator[](uint32_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  uint32_t Size() const { return size_; }
  uint32_t Add() {
    if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<T[]>(kChunk));
    return size_++;
  }
  void Reserve(uint32_t n) {
    while (chunks_.size() * kChunk < n) chunks_.push_back(std::make_unique<T[]>(kChunk));
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  uint32_t size_ = 0;
};

uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

Vec3 CatmullRom(const std::vector<Vec3>& p, size_t seg, float u) {
  const Vec3 p1 = p[seg], p2 = p[seg + 1];
  const Vec3 p0 = seg > 0 ? p[seg - 1] : p1 * 2.0f - p2;
  const Vec3 p3 = seg + 2 < p.size() ? p[seg + 2] : p2 * 2.0f - p1;
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

enum class TweenManager::Kind : uint8_t { Value, Punch, Shake, Path, Sequence, Call };
enum class TweenManager::StepResult : uint8_t {
  Running,   // still going
  Finished,  // reached its end, OnComplete has run
  Dropped,   // its target died: remove without callbacks
  Gone,      // a callback killed, completed or rewound it: the caller must not touch it
};

// What a step reads, packed into two cache lines; the rest of a tween lives in
// a parallel Cold array under the same index.
struct alignas(64) TweenManager::Slot {
  uint32_t gen = 1;
  uint32_t flags = 0;
  Kind kind = Kind::Value;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  uint8_t dims = 1;
  uint16_t epoch = 0;
  int32_t loops = 1;
  int32_t completed = 0;
  float duration = 0, invDuration = 0;
  float delayLeft = 0;
  float loopTime = 0;     // time into the current loop
  uint32_t self = 0;      // this slot's index (to reach its Cold part)
  uint32_t data = kNone;  // sequence or path data
  float from[4] = {0, 0, 0, 0}, to[4] = {0, 0, 0, 0};
  Setter setter;
  std::weak_ptr<const void> life;

  bool TargetDied() const { return (flags & kHasLife) && life.expired(); }
};

struct TweenManager::Cold {
  float delay = 0;
  uint32_t idKey = 0;
  const void* targetKey = nullptr;
  EaseFunction customEase = nullptr;
  // Punch and shake.
  Vec3 strength;
  float amount = 0;  // punch elasticity, shake randomness (0..1)
  int32_t segments = 0;
  uint32_t seed = 0;
  Getter getter;
  TweenCallback cb[5];
};

struct TweenManager::Child {
  uint32_t index = kNone;  // kNone for a callback
  double start = 0;
  double length = 0;
  double local = 0;  // how far the child has been taken
  bool done = false;
  TweenCallback call;
};

struct TweenManager::SeqData {
  std::vector<Child> children;  // sorted by start; fixed once the sequence runs
  double duration = 0;
  double lastStart = 0;
  double loopTime = 0;
  double position = 0;  // how far AdvanceChildren has walked this pass
  size_t cursor = 0;    // children before it are done in this pass
};

struct TweenManager::PathData {
  std::vector<Vec3> points;  // points[0] is the start value, read when the tween starts
  std::vector<float> cum;    // arc length at each subdivision sample
  int subdivisions = 10;
};

struct TweenManager::Impl {
  struct Entry {
    uint32_t index, gen;
  };
  StablePool<Slot> slots;
  StablePool<Cold> cold;
  StablePool<SeqData> seqs;
  StablePool<PathData> paths;
  std::vector<uint32_t> freeSlots, freeSeqs, freePaths, pendingFree;
  std::vector<Entry> active;  // top-level update order; may hold stale entries until compacted
  std::unordered_map<std::string, uint32_t, StringHash, std::equal_to<>> ids;
  bool flushing = false;
};

// Keeps the manager "busy" (nothing is recycled) while callbacks may run.
struct TweenManager::BusyScope {
  explicit BusyScope(TweenManager& m) : m_(m) { ++m_.busy_; }
  ~BusyScope() {
    if (--m_.busy_ == 0) m_.FlushFrees();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  TweenManager& m_;
};

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}

TweenManager::~TweenManager() {
  // Destroying the pools destroys the tweens' lambdas; anything they call back
  // into finds the manager closed (every entry point checks destroying_).
  destroying_ = true;
  ++busy_;
  impl_.reset();
}

TweenManager::Slot& TweenManager::SlotAt(uint32_t i) { return impl_->slots[i]; }
const TweenManager::Slot& TweenManager::SlotAt(uint32_t i) const { return impl_->slots[i]; }
TweenManager::Cold& TweenManager::ColdAt(uint32_t i) { return impl_->cold[i]; }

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

uint32_t TweenManager::AllocSlot(Kind kind) {
  Impl& m = *impl_;
  uint32_t i;
  if (!m.freeSlots.empty()) {
    i = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    i = m.slots.Add();
    m.cold.Add();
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
  s.duration = s.invDuration = 0;
  s.delayLeft = 0;
  s.loopTime = 0;
  s.self = i;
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
  s.duration = std::max(duration, 0.0f);
  s.invDuration = s.duration > 0 ? 1.0f / s.duration : 0.0f;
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
  c.strength = strength;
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
  c.strength = strength;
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
  }
  PathData& p = m.paths[d];
  p.points.resize(points.size() + 1);
  std::copy(points.begin(), points.end(), p.points.begin() + 1);
  p.cum.clear();
  p.subdivisions = std::max(1, subdivisions);
  Slot& s = SlotAt(t.index_);
  s.kind = Kind::Path;
  s.data = d;
  return t;
}

Tween TweenManager::DelayedCall(float delay, TweenCallback fn) {
  if (destroying_) return {};
  const uint32_t i = AllocSlot(Kind::Call);
  Slot& s = SlotAt(i);
  s.delayLeft = ColdAt(i).delay = std::max(delay, 0.0f);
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
  }
  SeqData& q = m.seqs[d];
  q.children.clear();
  q.duration = q.lastStart = q.loopTime = q.position = 0;
  q.cursor = 0;
  Slot& s = SlotAt(i);
  s.data = d;
  return Sequence(this, i, s.gen);
}

// ---- Values ---------------------------------------------------------------------

void TweenManager::Capture(Slot& s, uint32_t i) {
  s.flags |= kCaptured;
  Cold& c = ColdAt(i);
  switch (s.kind) {
    case Kind::Value:
      if (!(s.flags & kFromGiven) && c.getter) c.getter(s.from);
      if (s.flags & kRelative)
        for (int d = 0; d < 4; ++d) s.to[d] += s.from[d];
      break;
    case Kind::Punch:
    case Kind::Shake:
      if (c.getter) c.getter(s.from);
      break;
    case Kind::Path: {
      if (c.getter) c.getter(s.from);
      PathData& p = impl_->paths[s.data];
      p.points[0] = {s.from[0], s.from[1], s.from[2]};
      if (s.flags & kRelative)
        for (size_t k = 1; k < p.points.size(); ++k) p.points[k] += p.points[0];
      const size_t segs = p.points.size() - 1;
      const int sub = p.subdivisions;
      p.cum.resize(segs * sub + 1);
      p.cum[0] = 0;
      Vec3 prev = p.points[0];
      for (size_t seg = 0; seg < segs; ++seg)
        for (int k = 1; k <= sub; ++k) {
          const Vec3 q = k == sub ? p.points[seg + 1] : CatmullRom(p.points, seg, float(k) / float(sub));
          const size_t j = seg * sub + k;
          p.cum[j] = p.cum[j - 1] + (q - prev).Length();
          prev = q;
        }
      break;
    }
    case Kind::Sequence:
    case Kind::Call:
      break;
  }
}

Vec3 TweenManager::SpecialValue(const Slot& s, float e) const {
  const Vec3 start{s.from[0], s.from[1], s.from[2]};
  const Cold& cd = impl_->cold[s.self];
  switch (s.kind) {
    case Kind::Punch: {
      if (e <= 0.0f || e >= 1.0f) return start;
      // A decaying sine with `segments` half swings; swings back past the
      // start are scaled by the elasticity.
      float w = std::sin(kPi * float(cd.segments) * e);
      if (w < 0) w *= cd.amount;
      return start + cd.strength * (w * (1.0f - e));
    }
    case Kind::Shake: {
      if (e <= 0.0f || e >= 1.0f) return start;
      // Offsets at `segments` evenly spaced key points (the first and last are
      // zero), interpolated linearly. Each key point is a pure function of the
      // seed, so a shake needs no storage and a Goto lands on the same path.
      const int n = cd.segments;
      const float x = e * float(n);
      const int k = std::min(static_cast<int>(x), n - 1);
      const float f = x - float(k);
      auto key = [&](int j) {
        if (j <= 0 || j >= n) return Vec3{};
        const float m = (s.flags & kFadeOut) ? 1.0f - float(j - 1) / float(n - 1) : 1.0f;
        float c[3];
        for (int a = 0; a < 3; ++a) {
          const uint32_t h = Mix(cd.seed ^ (uint32_t(j) * 0x9E3779B1u) ^ (uint32_t(a + 1) * 0x85EBCA77u));
          const float u = float(h >> 8) * (2.0f / 16777216.0f) - 1.0f;  // [-1, 1)
          const float alt = ((j + ((cd.seed >> a) & 1u)) & 1) ? 1.0f : -1.0f;
          c[a] = (alt * (1.0f - cd.amount) + u * cd.amount) * m;
        }
        return Vec3{cd.strength.x * c[0], cd.strength.y * c[1], cd.strength.z * c[2]};
      };
      return start + Lerp(key(k), key(k + 1), f);
    }
    case Kind::Path: {
      const PathData& p = impl_->paths[s.data];
      if (e <= 0.0f) return p.points.front();
      if (e >= 1.0f) return p.points.back();
      const float total = p.cum.back();
      if (!(total > 0.0f)) return p.points.front();
      const float d = e * total;
      size_t j = static_cast<size_t>(std::upper_bound(p.cum.begin(), p.cum.end(), d) - p.cum.begin());
      j = std::clamp<size_t>(j, 1, p.cum.size() - 1) - 1;
      const float span = p.cum[j + 1] - p.cum[j];
      const float frac = span > 0 ? (d - p.cum[j]) / span : 0.0f;
      const size_t sub = static_cast<size_t>(p.subdivisions);
      const size_t seg = j / sub;
      const float u = (float(j % sub) + frac) / float(sub);
      return CatmullRom(p.points, seg, u);
    }
    default:
      return start;
  }
}

void TweenManager::Apply(Slot& s) {
  if (s.kind == Kind::Call || s.kind == Kind::Sequence || !s.setter) return;
  int32_t loop;
  float p;
  if (s.loops >= 0 && s.completed >= s.loops) {
    loop = s.loops - 1;
    p = 1.0f;
  } else {
    loop = s.completed;
    p = s.duration > 0 ? std::min(s.loopTime * s.invDuration, 1.0f) : 1.0f;
  }
  if (s.loopType == LoopType::Yoyo && (loop & 1)) p = 1.0f - p;
  const float e = (s.flags & kCustomEase) ? impl_->cold[s.self].customEase(p) : Evaluate(s.ease, p);
  float v[4];
  if (s.kind == Kind::Value) {
    const float k = s.loopType == LoopType::Incremental ? float(loop) : 0.0f;
    if (e == 1.0f && k == 0.0f) {
      for (int d = 0; d < 4; ++d) v[d] = s.to[d];  // land exactly on the end value
    } else {
      for (int d = 0; d < 4; ++d) v[d] = s.from[d] + (s.to[d] - s.from[d]) * (e + k);
    }
  } else {
    const Vec3 r = SpecialValue(s, e);
    v[0] = r.x, v[1] = r.y, v[2] = r.z, v[3] = 0;
  }
  s.setter(v);
}

// ---- Stepping ----------------------------------------------------------------------

bool TweenManager::Fire(uint32_t i, uint32_t gen, uint16_t epoch, int which) {
  // The callback is moved out while it runs, so it survives the callback
  // replacing it (or killing its tween); it is put back unless replaced.
  Cold& c = ColdAt(i);
  TweenCallback fn = std::move(c.cb[which]);
  if (fn) fn();
  const Slot& s = SlotAt(i);
  const bool alive = s.gen == gen && !(s.flags & kDead);
  if (alive && !c.cb[which]) c.cb[which] = std::move(fn);
  return alive && s.epoch == epoch;
}

TweenManager::StepResult TweenManager::StepAny(uint32_t i, double dt) {
  const Slot& s = SlotAt(i);
  // It has reached its end and its completion callbacks are on the stack (one
  // of them completed its sequence, or itself): no step may follow.
  if (s.flags & kComplete) return StepResult::Finished;
  return s.kind == Kind::Sequence ? StepSequence(i, dt) : StepLeaf(i, static_cast<float>(dt));
}

TweenManager::StepResult TweenManager::StepLeaf(uint32_t i, float dt) {
  Slot& s = SlotAt(i);
  const uint32_t gen = s.gen;
  const uint16_t epoch = s.epoch;
  if ((s.flags & kHasLife) && s.life.expired()) return StepResult::Dropped;
  s.flags |= kStepped;
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > kTimeTolerance) return StepResult::Running;
    dt = std::max(-s.delayLeft, 0.0f);  // the time left over after the delay is played
    s.delayLeft = 0;
  }
  if (!(s.flags & kCaptured)) Capture(s, i);
  if (!(s.flags & kStartFired)) {
    s.flags |= kStartFired;
    if (s.flags & (kHasCallback0 << kOnStart)) {
      if (!Fire(i, gen, epoch, kOnStart)) return StepResult::Gone;
      if ((s.flags & kHasLife) && s.life.expired()) return StepResult::Dropped;
    }
  }

  int32_t crossed = 0;
  bool finished = false;
  s.loopTime += dt;
  if (s.loopTime + kTimeTolerance >= s.duration) {
    const bool infinite = s.loops < 0;
    const int32_t remaining = infinite ? kMaxLoopsPerStep : s.loops - s.completed;
    if (s.duration <= 0) {
      crossed = infinite ? 1 : remaining;
    } else {
      const float q = (s.loopTime + kTimeTolerance) * s.invDuration;
      crossed = q >= float(remaining) ? remaining : std::max(static_cast<int32_t>(q), 1);
    }
    if (!infinite && crossed >= remaining) {
      finished = true;
      s.loopTime = s.duration;
    } else {
      s.loopTime -= float(crossed) * s.duration;
      if (!(s.loopTime >= 0.0f)) s.loopTime = 0;
      if (s.loopTime >= s.duration) s.loopTime = s.duration > 0 ? std::fmod(s.loopTime, s.duration) : 0.0f;
    }
  }
  const int32_t before = s.completed;
  s.completed = before + crossed;
  Apply(s);
  if (s.flags & (kHasCallback0 << kOnUpdate)) {
    if (!Fire(i, gen, epoch, kOnUpdate)) return StepResult::Gone;
  }
  if (crossed > 0 && (s.flags & (kHasCallback0 << kOnStep))) {
    const int32_t after = s.completed;
    for (int32_t k = 1; k <= crossed; ++k) {
      s.completed = before + k;  // each call sees its own loop count
      if (!Fire(i, gen, epoch, kOnStep)) return StepResult::Gone;
    }
    s.completed = after;
  }
  if (finished) {
    s.flags |= kComplete;
    if (s.flags & (kHasCallback0 << kOnComplete)) {
      if (!Fire(i, gen, epoch, kOnComplete)) return StepResult::Gone;
    }
    return StepResult::Finished;
  }
  return StepResult::Running;
}

TweenManager::StepResult TweenManager::StepSequence(uint32_t i, double dt) {
  Slot& s = SlotAt(i);
  const uint32_t gen = s.gen;
  const uint16_t epoch = s.epoch;
  if ((s.flags & kHasLife) && s.life.expired()) return StepResult::Dropped;
  s.flags |= kStepped | kCaptured;
  if (s.delayLeft > 0) {
    const double left = double(s.delayLeft) - dt;
    if (left > kTimeTolerance) {
      s.delayLeft = static_cast<float>(left);
      return StepResult::Running;
    }
    dt = std::max(-left, 0.0);
    s.delayLeft = 0;
  }
  if (!(s.flags & kStartFired)) {
    s.flags |= kStartFired;
    if (s.flags & (kHasCallback0 << kOnStart)) {
      if (!Fire(i, gen, epoch, kOnStart)) return StepResult::Gone;
    }
  }
  SeqData& q = impl_->seqs[s.data];
  auto still = [&] { return s.gen == gen && s.epoch == epoch && !(s.flags & kDead); };
  q.loopTime += dt;
  bool finished = false;
  int32_t guard = 0;
  for (;;) {
    const bool backward = s.loopType == LoopType::Yoyo && (s.completed & 1);
    if (q.loopTime + kTimeTolerance < q.duration) {
      if (backward) {
        PlaceChildren(i, q.duration - q.loopTime, true);
        if (!still()) return StepResult::Gone;
      } else if (AdvanceChildren(i, q.loopTime) == StepResult::Gone) {
        return StepResult::Gone;
      }
      break;
    }
    // The end of a loop (a half cycle for a yoyo).
    if (backward) {
      PlaceChildren(i, 0, true);
      if (!still()) return StepResult::Gone;
    } else if (AdvanceChildren(i, q.duration) == StepResult::Gone) {
      return StepResult::Gone;
    }
    ++s.completed;
    if (s.loops >= 0 && s.completed >= s.loops) {
      finished = true;
      q.loopTime = q.duration;
      break;
    }
    if (s.flags & (kHasCallback0 << kOnStep)) {
      if (!Fire(i, gen, epoch, kOnStep)) return StepResult::Gone;
    }
    q.loopTime = std::max(q.loopTime - q.duration, 0.0);  // within the tolerance short: 0
    const bool nextBackward = s.loopType == LoopType::Yoyo && (s.completed & 1);
    if (!nextBackward) {
      if (s.loopType != LoopType::Yoyo) RewindChildren(i);  // back to the start values
      for (Child& c : q.children) {
        c.done = false;
        c.local = 0;
        if (c.index != kNone) ResetForPass(c.index);
      }
      q.cursor = 0;
      q.position = 0;
      if (!still()) return StepResult::Gone;
    }
    if (q.duration <= 0) {
      q.loopTime = 0;
      break;  // an empty looping sequence completes one loop per step
    }
    if (s.loops < 0 && ++guard >= kMaxLoopsPerStep) {
      q.loopTime = std::isfinite(q.loopTime) ? std::fmod(q.loopTime, q.duration) : 0.0;
      guard = 0;
    }
  }
  if (s.flags & (kHasCallback0 << kOnUpdate)) {
    if (!Fire(i, gen, epoch, kOnUpdate)) return StepResult::Gone;
  }
  if (finished) {
    if (s.flags & (kHasCallback0 << kOnStep)) {
      if (!Fire(i, gen, epoch, kOnStep)) return StepResult::Gone;
    }
    s.flags |= kComplete;
    if (s.flags & (kHasCallback0 << kOnComplete)) {
      if (!Fire(i, gen, epoch, kOnComplete)) return StepResult::Gone;
    }
    return StepResult::Finished;
  }
  return StepResult::Running;
}

// Takes the children forward to sequence time t with their callbacks. The walk
// stops at every child start and end on the way, so even one long step (a lag
// spike, or Complete) runs the callbacks in timeline order.
TweenManager::StepResult TweenManager::AdvanceChildren(uint32_t si, double t) {
  Slot& s = SlotAt(si);
  SeqData& q = impl_->seqs[s.data];
  for (;;) {
    double next = t;
    for (size_t k = q.cursor; k < q.children.size(); ++k) {
      const Child& c = q.children[k];
      if (c.start >= next) break;
      if (c.done) continue;
      if (c.start > q.position)
        next = c.start;
      else if (c.start + c.length > q.position)
        next = std::min(next, c.start + c.length);
    }
    if (AdvanceChildrenTo(si, next) == StepResult::Gone) return StepResult::Gone;
    q.position = next;
    if (next >= t) return StepResult::Running;
  }
}

TweenManager::StepResult TweenManager::AdvanceChildrenTo(uint32_t si, double t) {
  Slot& s = SlotAt(si);
  const uint32_t gen = s.gen;
  const uint16_t epoch = s.epoch;
  auto still = [&] { return s.gen == gen && s.epoch == epoch && !(s.flags & kDead); };
  SeqData& q = impl_->seqs[s.data];
  for (size_t k = q.cursor; k < q.children.size(); ++k) {
    Child& c = q.children[k];
    if (c.done) {
      if (k == q.cursor) ++q.cursor;
      continue;
    }
    if (c.start > t + kTimeTolerance) break;
    const double local = std::max(t - c.start, 0.0);
    if (c.index == kNone) {
      c.done = true;
      if (k == q.cursor) ++q.cursor;
      TweenCallback fn = std::move(c.call);
      if (fn) fn();
      if (!c.call) c.call = std::move(fn);
      if (!still()) return StepResult::Gone;
      continue;
    }
    // A child that reaches its end is finished outright, so its end lands
    // where the sequence says, whatever rounding its own clock collected.
    const double delta = local + kTimeTolerance >= c.length ? kInf : local - c.local;
    c.local = std::min(local, c.length);
    const StepResult r = StepAny(c.index, delta);
    if (!still()) return StepResult::Gone;
    if (r == StepResult::Finished || r == StepResult::Dropped) {
      c.done = true;
      if (r == StepResult::Dropped) SlotAt(c.index).flags |= kSilenced;
      if (k == q.cursor) ++q.cursor;
    }
  }
  return StepResult::Running;
}

// ---- Seeking (Goto, rewinds, yoyo sequences): values only, no callbacks --------------

void TweenManager::SeekAny(uint32_t i, double t) {
  if (SlotAt(i).kind == Kind::Sequence)
    SeekSequence(i, t);
  else
    SeekLeaf(i, t);
}

void TweenManager::SeekLeaf(uint32_t i, double t) {
  Slot& s = SlotAt(i);
  if (s.flags & kSilenced) return;
  if ((s.flags & kHasLife) && s.life.expired()) return;
  s.flags &= ~kComplete;
  const float delay = ColdAt(i).delay;
  if (t < delay) {
    s.delayLeft = static_cast<float>(delay - t);
    s.loopTime = 0;
    s.completed = 0;
    if (s.flags & kCaptured) Apply(s);  // a rewind shows the start value
    return;
  }
  t -= delay;
  s.delayLeft = 0;
  if (!(s.flags & kCaptured)) Capture(s, i);
  if (s.loops >= 0 && (s.duration <= 0 || t >= double(s.duration) * s.loops)) {
    s.completed = s.loops;
    s.loopTime = s.duration;
    s.flags |= kComplete;
  } else if (s.duration <= 0) {
    s.completed = 0;
    s.loopTime = 0;
  } else {
    const double n = std::floor(t / s.duration);
    s.completed = static_cast<int32_t>(std::min(n, 1e9));
    s.loopTime = std::clamp(static_cast<float>(t - n * s.duration), 0.0f, s.duration);
  }
  Apply(s);
}

void TweenManager::SeekSequence(uint32_t i, double t) {
  Slot& s = SlotAt(i);
  if (s.flags & kSilenced) return;
  if ((s.flags & kHasLife) && s.life.expired()) return;
  SeqData& q = impl_->seqs[s.data];
  s.flags &= ~kComplete;
  const float delay = ColdAt(i).delay;
  if (t < delay) {
    s.delayLeft = static_cast<float>(delay - t);
    s.completed = 0;
    q.loopTime = 0;
    RewindChildren(i);
    return;
  }
  t -= delay;
  s.delayLeft = 0;
  int32_t loop;
  if (s.loops >= 0 && (q.duration <= 0 || t >= q.duration * s.loops)) {
    s.completed = s.loops;
    q.loopTime = q.duration;
    s.flags |= kComplete;
    loop = s.loops - 1;
  } else if (q.duration <= 0) {
    s.completed = 0;
    q.loopTime = 0;
    loop = 0;
  } else {
    const double n = std::floor(t / q.duration);
    s.completed = static_cast<int32_t>(std::min(n, 1e9));
    q.loopTime = std::clamp(t - n * q.duration, 0.0, q.duration);
    loop = s.completed;
  }
  const bool backward = s.loopType == LoopType::Yoyo && (loop & 1);
  RewindChildren(i);
  PlaceChildren(i, backward ? q.duration - q.loopTime : q.loopTime, false);
}

// Puts every child where sequence time t puts it, without callbacks. Forward
// placement (a Goto) also marks the children passed as done; backward
// placement (the way back of a yoyo) walks the children last to first so the
// earliest child has the final word on a property they share.
void TweenManager::PlaceChildren(uint32_t si, double t, bool backward) {
  SeqData& q = impl_->seqs[SlotAt(si).data];
  const size_t n = q.children.size();
  for (size_t k = 0; k < n; ++k) {
    Child& c = q.children[backward ? n - 1 - k : k];
    if (!backward && c.start > t) break;
    const double local = std::clamp(t - c.start, 0.0, c.length);
    if (c.index == kNone) {
      if (!backward) c.done = true;
      continue;
    }
    if (!backward || local != c.local) SeekAny(c.index, local);
    c.local = local;
    if (!backward) c.done = local >= c.length;
  }
  if (!backward) {
    q.position = t;
    q.cursor = 0;
    while (q.cursor < n && q.children[q.cursor].done) ++q.cursor;
  }
}

// Puts the children back at their start values (last to first) and readies
// them for a fresh pass.
void TweenManager::RewindChildren(uint32_t si) {
  SeqData& q = impl_->seqs[SlotAt(si).data];
  for (size_t k = q.children.size(); k-- > 0;) {
    Child& c = q.children[k];
    if (c.index != kNone && (SlotAt(c.index).flags & kCaptured)) SeekAny(c.index, 0);
    c.done = false;
    c.local = 0;
    if (c.index != kNone) ResetForPass(c.index);
  }
  q.cursor = 0;
  q.position = 0;
}

void TweenManager::ResetForPass(uint32_t i) {
  Slot& s = SlotAt(i);
  s.delayLeft = ColdAt(i).delay;
  s.loopTime = 0;
  s.completed = 0;
  s.flags &= ~(kComplete | kStartFired);
  if (s.kind == Kind::Sequence) {
    SeqData& q = impl_->seqs[s.data];
    q.loopTime = 0;
    q.position = 0;
    q.cursor = 0;
    for (Child& c : q.children) {
      c.done = false;
      c.local = 0;
      if (c.index != kNone) ResetForPass(c.index);
    }
  }
}

double TweenManager::TotalLength(const Slot& s) const {
  const double one = s.kind == Kind::Sequence ? impl_->seqs[s.data].duration : double(s.duration);
  if (s.loops < 0) return kInf;
  return double(impl_->cold[s.self].delay) + one * s.loops;
}

// ---- Update and removal -----------------------------------------------------------

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (destroying_) return;
  if (updating_) {
    Log::Error("[Tween] Update called from inside a tween callback; ignored");
    return;
  }
  BusyScope busy(*this);
  // A broken clock (NaN, negative, infinite) must not poison the timelines.
  auto sane = [](float dt) { return (dt >= 0.0f && dt <= 1.0e6f) ? dt : 0.0f; };
  scaledDt = sane(scaledDt);
  unscaledDt = sane(unscaledDt);
  updating_ = true;
  ++walks_;
  Impl& m = *impl_;
  // Only the tweens that existed when the walk began; newer ones wait a frame.
  const size_t n = m.active.size();
  for (size_t k = 0; k < n; ++k) {
    const Impl::Entry e = m.active[k];
    const Slot& s = m.slots[e.index];
    if (s.gen != e.gen || (s.flags & (kDead | kOwned))) continue;
    if (s.flags & kPaused) {
      // A paused tween does not step, but its target dying ends it all the same.
      if (s.TargetDied()) RemoveTop(e.index, false);
      continue;
    }
    StepTop(e.index, (s.flags & kUnscaled) ? unscaledDt : scaledDt);
  }
  if (--walks_ == 0) Compact();
  updating_ = false;
}

void TweenManager::StepTop(uint32_t i, float dt) {
  const StepResult r = StepAny(i, dt);
  if (r == StepResult::Finished)
    RemoveTop(i, true);
  else if (r == StepResult::Dropped)
    RemoveTop(i, false);
}

void TweenManager::RemoveTop(uint32_t i, bool fireKill) {
  Slot& s = SlotAt(i);
  if (s.flags & (kDead | kOwned)) return;
  --activeCount_;
  MarkDeadTree(i, fireKill, !fireKill);
}

void TweenManager::MarkDeadTree(uint32_t i, bool fireKill, bool silent) {
  BusyScope busy(*this);
  // Mark the whole tree dead first, so the OnKill callbacks see it ended.
  std::vector<uint32_t>& pending = impl_->pendingFree;
  const size_t first = pending.size();
  pending.push_back(i);
  needsCompact_ = true;
  for (size_t k = first; k < pending.size(); ++k) {
    Slot& s = SlotAt(pending[k]);
    s.flags |= kDead;
    ++s.epoch;
    if (silent) s.flags |= kSilenced;
    if (s.kind == Kind::Sequence)
      for (const Child& c : impl_->seqs[s.data].children)
        if (c.index != kNone) pending.push_back(c.index);
  }
  if (!fireKill || silent) return;
  // Children before their sequence, in timeline order. Callbacks may append
  // to the pending list (more kills), so walk it by position.
  const size_t last = pending.size();
  for (size_t k = first + 1; k <= last; ++k) {
    const uint32_t idx = k == last ? i : pending[k];
    Slot& s = SlotAt(idx);
    if ((s.flags & kSilenced) || !(s.flags & (kHasCallback0 << kOnKill))) continue;
    Fire(idx, s.gen, s.epoch, kOnKill);
  }
}

// ---- Control ------------------------------------------------------------------------

void TweenManager::PauseSlot(uint32_t i, bool paused) {
  Slot& s = SlotAt(i);
  if (paused)
    s.flags |= kPaused;
  else
    s.flags &= ~kPaused;
}

void TweenManager::CompleteSlot(uint32_t i) {
  Slot& s = SlotAt(i);
  if (s.flags & (kDead | kOwned)) return;
  if (s.loops < 0) return;  // an endless tween has no end to jump to
  BusyScope busy(*this);
  ++s.epoch;  // a step of this tween further up the stack must stop
  // The rest of the timeline played as one step: every callback on the way fires.
  const StepResult r = StepAny(i, kInf);
  if (r == StepResult::Finished)
    RemoveTop(i, true);
  else if (r == StepResult::Dropped)
    RemoveTop(i, false);
}

void TweenManager::KillSlot(uint32_t i, bool complete) {
  Slot& s = SlotAt(i);
  if (s.flags & (kDead | kOwned)) return;
  BusyScope busy(*this);
  const uint32_t gen = s.gen;
  if (complete && s.loops >= 0) {
    CompleteSlot(i);
    if (s.gen != gen || (s.flags & kDead)) return;
  }
  RemoveTop(i, true);
}

void TweenManager::GotoSlot(uint32_t i, float time, bool andPlay) {
  Slot& s = SlotAt(i);
  if (s.flags & (kDead | kOwned)) return;
  BusyScope busy(*this);
  ++s.epoch;
  if ((s.flags & kHasLife) && s.life.expired()) {
    RemoveTop(i, false);
    return;
  }
  const double t = std::max(0.0, double(time));
  const float delay = ColdAt(i).delay;
  const double total = s.loops < 0 ? kInf : TotalLength(s) - delay;
  s.flags |= kStepped;
  if (t >= total) {
    SeekAny(i, delay + total);
    s.flags |= kComplete;
    if (s.flags & (kHasCallback0 << kOnComplete)) {
      if (!Fire(i, s.gen, s.epoch, kOnComplete)) return;
    }
    RemoveTop(i, true);
    return;
  }
  SeekAny(i, delay + t);
  PauseSlot(i, !andPlay);
}

void TweenManager::RestartSlot(uint32_t i) {
  Slot& s = SlotAt(i);
  if (s.flags & (kDead | kOwned)) return;
  BusyScope busy(*this);
  ++s.epoch;
  if (s.flags & kCaptured) SeekAny(i, 0);
  ResetForPass(i);
  if (s.kind == Kind::Sequence) impl_->seqs[s.data].loopTime = 0;
  PauseSlot(i, false);
}

template <class Op>
int TweenManager::ForEachTop(Op&& op) {
  if (destroying_) return 0;
  BusyScope busy(*this);
  ++walks_;
  Impl& m = *impl_;
  int count = 0;
  const size_t n = m.active.size();
  for (size_t k = 0; k < n; ++k) {
    const Impl::Entry e = m.active[k];
    const Slot& s = m.slots[e.index];
    if (s.gen != e.gen || (s.flags & (kDead | kOwned))) continue;
    if (s.TargetDied()) {  // gone already, though it has not stepped since
      RemoveTop(e.index, false);
      continue;
    }
    if (op(e.index, s)) ++count;
  }
  --walks_;
  return count;
}

uint32_t TweenManager::InternId(std::string_view id) {
  if (id.empty() || destroying_) return 0;
  auto& ids = impl_->ids;
  if (auto it = ids.find(id); it != ids.end()) return it->second;
  const uint32_t key = static_cast<uint32_t>(ids.size()) + 1;
  ids.emplace(std::string(id), key);
  return key;
}

uint32_t TweenManager::FindId(std::string_view id) const {
  if (id.empty() || destroying_) return 0;
  auto it = impl_->ids.find(id);
  return it == impl_->ids.end() ? 0 : it->second;
}

// ---- Control by id and target --------------------------------------------------------

int TweenManager::Pause(std::string_view id) {
  const uint32_t key = FindId(id);
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].idKey != key) return false;
    PauseSlot(i, true);
    return true;
  });
}
int TweenManager::Play(std::string_view id) {
  const uint32_t key = FindId(id);
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].idKey != key) return false;
    PauseSlot(i, false);
    return true;
  });
}
int TweenManager::Kill(std::string_view id, bool complete) {
  const uint32_t key = FindId(id);
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].idKey != key) return false;
    KillSlot(i, complete);
    return true;
  });
}
int TweenManager::Complete(std::string_view id) {
  const uint32_t key = FindId(id);
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].idKey != key) return false;
    CompleteSlot(i);
    return true;
  });
}
int TweenManager::Goto(std::string_view id, float time, bool andPlay) {
  const uint32_t key = FindId(id);
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].idKey != key) return false;
    GotoSlot(i, time, andPlay);
    return true;
  });
}
int TweenManager::Restart(std::string_view id) {
  const uint32_t key = FindId(id);
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].idKey != key) return false;
    RestartSlot(i);
    return true;
  });
}
bool TweenManager::IsTweening(std::string_view id, bool alsoCheckPlaying) const {
  const uint32_t key = FindId(id);
  if (!key || destroying_) return false;
  for (const Impl::Entry& e : impl_->active) {
    const Slot& s = impl_->slots[e.index];
    if (s.gen == e.gen && !(s.flags & (kDead | kOwned)) && !s.TargetDied() &&
        impl_->cold[e.index].idKey == key && (!alsoCheckPlaying || !(s.flags & kPaused)))
      return true;
  }
  return false;
}

int TweenManager::PauseTarget(const void* key) {
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].targetKey != key) return false;
    PauseSlot(i, true);
    return true;
  });
}
int TweenManager::PlayTarget(const void* key) {
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].targetKey != key) return false;
    PauseSlot(i, false);
    return true;
  });
}
int TweenManager::KillTarget(const void* key, bool complete) {
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].targetKey != key) return false;
    KillSlot(i, complete);
    return true;
  });
}
int TweenManager::CompleteTarget(const void* key) {
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].targetKey != key) return false;
    CompleteSlot(i);
    return true;
  });
}
int TweenManager::GotoTarget(const void* key, float time, bool andPlay) {
  if (!key) return 0;
  return ForEachTop([&](uint32_t i, const Slot&) {
    if (impl_->cold[i].targetKey != key) return false;
    GotoSlot(i, time, andPlay);
    return true;
  });
}
bool TweenManager::IsTweeningTarget(const void* key, bool alsoCheckPlaying) const {
  if (!key || destroying_) return false;
  for (const Impl::Entry& e : impl_->active) {
    const Slot& s = impl_->slots[e.index];
    if (s.gen == e.gen && !(s.flags & (kDead | kOwned)) && !s.TargetDied() &&
        impl_->cold[e.index].targetKey == key && (!alsoCheckPlaying || !(s.flags & kPaused)))
      return true;
  }
  return false;
}

int TweenManager::PauseAll() {
  return ForEachTop([&](uint32_t i, const Slot&) {
    PauseSlot(i, true);
    return true;
  });
}
int TweenManager::PlayAll() {
  return ForEachTop([&](uint32_t i, const Slot&) {
    PauseSlot(i, false);
    return true;
  });
}
int TweenManager::KillAll(bool complete) {
  return ForEachTop([&](uint32_t i, const Slot&) {
    KillSlot(i, complete);
    return true;
  });
}

// ---- Sequences --------------------------------------------------------------------------

namespace {
void Warn(const char* what) { Log::Warning(std::string("[Tween] ") + what); }
}  // namespace

bool TweenManager::SeqAdd(uint32_t si, uint32_t sg, double at, int mode, Tween t) {
  Slot* q = Live(si, sg);
  if (!q || q->kind != Kind::Sequence) return false;
  if (q->flags & (kStepped | kOwned)) {
    Warn("a sequence cannot change once it has started or been nested");
    return false;
  }
  Slot* c = t.mgr_ == this ? Live(t.index_, t.gen_) : nullptr;
  if (!c) {
    Warn("cannot add an ended tween (or one from another manager) to a sequence");
    return false;
  }
  if (t.index_ == si || (c->flags & (kOwned | kStepped))) {
    Warn("only a tween that has not started and is not nested can join a sequence");
    return false;
  }
  if (c->loops < 0) {
    Warn("a tween looping forever plays once inside a sequence");
    c->loops = 1;
  }
  SeqData& d = impl_->seqs[q->data];
  const double len = TotalLength(*c);
  double start;
  if (mode == 0) {
    start = d.duration;
    d.lastStart = start;
  } else if (mode == 1) {
    start = d.lastStart;
  } else {
    start = std::max(0.0, at);
    d.lastStart = start;
  }
  d.duration = std::max(d.duration, start + len);
  auto pos = std::upper_bound(d.children.begin(), d.children.end(), start,
                              [](double v, const Child& ch) { return v < ch.start; });
  Child ch;
  ch.index = t.index_;
  ch.start = start;
  ch.length = len;
  d.children.insert(pos, std::move(ch));
  c->flags |= kOwned;
  --activeCount_;
  needsCompact_ = true;
  return true;
}

bool TweenManager::SeqAddCallback(uint32_t si, uint32_t sg, double at, bool append, TweenCallback fn) {
  Slot* q = Live(si, sg);
  if (!q || q->kind != Kind::Sequence) return false;
  if (q->flags & (kStepped | kOwned)) {
    Warn("a sequence cannot change once it has started or been nested");
    return false;
  }
  SeqData& d = impl_->seqs[q->data];
  const double start = append ? d.duration : std::max(0.0, at);
  d.lastStart = start;
  d.duration = std::max(d.duration, start);
  auto pos = std::upper_bound(d.children.begin(), d.children.end(), start,
                              [](double v, const Child& ch) { return v < ch.start; });
  Child ch;
  ch.start = start;
  ch.call = std::move(fn);
  d.children.insert(pos, std::move(ch));
  return true;
}

bool TweenManager::SeqInterval(uint32_t si, uint32_t sg, double seconds, bool prepend) {
  Slot* q = Live(si, sg);
  if (!q || q->kind != Kind::Sequence) return false;
  if (q->flags & (kStepped | kOwned)) {
    Warn("a sequence cannot change once it has started or been nested");
    return false;
  }
  SeqData& d = impl_->seqs[q->data];
  seconds = std::max(0.0, seconds);
  if (prepend) {
    for (Child& c : d.children) c.start += seconds;
    d.lastStart += seconds;
  } else {
    d.lastStart = d.duration;
  }
  d.duration += seconds;
  return true;
}

Sequence Sequence::Append(Tween t) {
  if (mgr_) mgr_->SeqAdd(index_, gen_, 0, 0, t);
  return *this;
}
Sequence Sequence::Join(Tween t) {
  if (mgr_) mgr_->SeqAdd(index_, gen_, 0, 1, t);
  return *this;
}
Sequence Sequence::Insert(float atTime, Tween t) {
  if (mgr_) mgr_->SeqAdd(index_, gen_, atTime, 2, t);
  return *this;
}
Sequence Sequence::AppendInterval(float seconds) {
  if (mgr_) mgr_->SeqInterval(index_, gen_, seconds, false);
  return *this;
}
Sequence Sequence::PrependInterval(float seconds) {
  if (mgr_) mgr_->SeqInterval(index_, gen_, seconds, true);
  return *this;
}
Sequence Sequence::AppendCallback(TweenCallback fn) {
  if (mgr_) mgr_->SeqAddCallback(index_, gen_, 0, true, std::move(fn));
  return *this;
}
Sequence Sequence::InsertCallback(float atTime, TweenCallback fn) {
  if (mgr_) mgr_->SeqAddCallback(index_, gen_, atTime, false, std::move(fn));
  return *this;
}

// ---- Handles ------------------------------------------------------------------------------

TweenManager::Slot* TweenManager::Configurable(uint32_t index, uint32_t gen, const char* what) {
  Slot* s = Live(index, gen);
  if (s && (s->flags & kOwned)) {
    Log::Warning(std::string("[Tween] ") + what + " has no effect on a tween inside a sequence");
    return nullptr;
  }
  return s;
}

void TweenManager::SetCallback(uint32_t index, uint32_t gen, int which, TweenCallback fn) {
  Slot* s = Live(index, gen);
  if (!s) return;
  const uint32_t bit = kHasCallback0 << which;
  if (fn)
    s->flags |= bit;
  else
    s->flags &= ~bit;
  ColdAt(index).cb[which] = std::move(fn);
}

template <class Self>
bool TweenHandleBase<Self>::IsActive() const {
  return mgr_ && mgr_->Live(index_, gen_);
}
template <class Self>
bool TweenHandleBase<Self>::IsPlaying() const {
  const auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr;
  return s && !(s->flags & (kPaused | kComplete));
}
template <class Self>
bool TweenHandleBase<Self>::IsComplete() const {
  if (!mgr_ || mgr_->destroying_ || index_ >= mgr_->impl_->slots.Size()) return false;
  const auto& s = mgr_->SlotAt(index_);
  return s.gen == gen_ && (s.flags & kComplete);
}
template <class Self>
bool TweenHandleBase<Self>::IsNested() const {
  const auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr;
  return s && (s->flags & kOwned);
}
template <class Self>
float TweenHandleBase<Self>::Elapsed() const {
  const auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr;
  if (!s) return 0;
  double one = s->duration, in = s->loopTime;
  if (s->kind == TweenManager::Kind::Sequence) {
    const auto& q = mgr_->impl_->seqs[s->data];
    one = q.duration;
    in = q.loopTime;
  }
  if (s->loops >= 0 && s->completed >= s->loops) return static_cast<float>(one * s->loops);
  return static_cast<float>(one * s->completed + in);
}
template <class Self>
float TweenHandleBase<Self>::Duration() const {
  const auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr;
  if (!s) return 0;
  if (s->kind == TweenManager::Kind::Sequence) return static_cast<float>(mgr_->impl_->seqs[s->data].duration);
  return s->duration;
}
template <class Self>
float TweenHandleBase<Self>::Delay() const {
  const auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr;
  return s ? mgr_->ColdAt(index_).delay : 0.0f;
}
template <class Self>
int TweenHandleBase<Self>::Loops() const {
  const auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr;
  return s ? s->loops : 0;
}
template <class Self>
int TweenHandleBase<Self>::CompletedLoops() const {
  const auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr;
  return s ? s->completed : 0;
}

template <class Self>
Self TweenHandleBase<Self>::SetEase(Ease ease) {
  if (auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr) {
    s->ease = ease;
    s->flags &= ~kCustomEase;
  }
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::SetEase(EaseFunction curve) {
  if (auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr) {
    mgr_->ColdAt(index_).customEase = curve;
    if (curve)
      s->flags |= kCustomEase;
    else
      s->flags &= ~kCustomEase;
  }
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::SetDelay(float seconds) {
  if (auto* s = mgr_ ? mgr_->Configurable(index_, gen_, "SetDelay") : nullptr) {
    const float delay = std::max(seconds, 0.0f);
    mgr_->ColdAt(index_).delay = delay;
    if (!(s->flags & kStepped)) s->delayLeft = delay;
  }
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::SetLoops(int count, LoopType type) {
  if (auto* s = mgr_ ? mgr_->Configurable(index_, gen_, "SetLoops") : nullptr) {
    s->loops = count < 0 ? -1 : std::max(count, 1);
    s->loopType = type;
  }
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::SetId(std::string_view id) {
  if (mgr_ && mgr_->Live(index_, gen_)) mgr_->ColdAt(index_).idKey = mgr_->InternId(id);
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::SetTarget(const void* key, std::weak_ptr<const void> life) {
  if (auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr) {
    mgr_->ColdAt(index_).targetKey = key;
    const std::weak_ptr<const void> empty;
    const bool set = life.owner_before(empty) || empty.owner_before(life);
    s->life = std::move(life);
    if (set)
      s->flags |= kHasLife;
    else
      s->flags &= ~kHasLife;
  }
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::SetUpdate(bool unscaled) {
  if (auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr) {
    if (unscaled)
      s->flags |= kUnscaled;
    else
      s->flags &= ~kUnscaled;
  }
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::SetRelative(bool relative) {
  if (auto* s = mgr_ ? mgr_->Live(index_, gen_) : nullptr) {
    if (s->flags & kCaptured) return Me();  // too late: the end value is already fixed
    if (relative)
      s->flags |= kRelative;
    else
      s->flags &= ~kRelative;
  }
  return Me();
}

template <class Self>
Self TweenHandleBase<Self>::OnStart(TweenCallback fn) {
  if (mgr_) mgr_->SetCallback(index_, gen_, kOnStart, std::move(fn));
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::OnUpdate(TweenCallback fn) {
  if (mgr_) mgr_->SetCallback(index_, gen_, kOnUpdate, std::move(fn));
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::OnStepComplete(TweenCallback fn) {
  if (mgr_) mgr_->SetCallback(index_, gen_, kOnStep, std::move(fn));
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::OnComplete(TweenCallback fn) {
  if (mgr_) mgr_->SetCallback(index_, gen_, kOnComplete, std::move(fn));
  return Me();
}
template <class Self>
Self TweenHandleBase<Self>::OnKill(TweenCallback fn) {
  if (mgr_) mgr_->SetCallback(index_, gen_, kOnKill, std::move(fn));
  return Me();
}

template <class Self>
void TweenHandleBase<Self>::Pause() const {
  if (mgr_ && mgr_->Configurable(index_, gen_, "Pause")) mgr_->PauseSlot(index_, true);
}
template <class Self>
void TweenHandleBase<Self>::Play() const {
  if (mgr_ && mgr_->Configurable(index_, gen_, "Play")) mgr_->PauseSlot(index_, false);
}
template <class Self>
void TweenHandleBase<Self>::Kill(bool complete) const {
  if (mgr_ && mgr_->Configurable(index_, gen_, "Kill")) mgr_->KillSlot(index_, complete);
}
template <class Self>
void TweenHandleBase<Self>::Complete() const {
  if (mgr_ && mgr_->Configurable(index_, gen_, "Complete")) mgr_->CompleteSlot(index_);
}
template <class Self>
void TweenHandleBase<Self>::Goto(float time, bool andPlay) const {
  if (mgr_ && mgr_->Configurable(index_, gen_, "Goto")) mgr_->GotoSlot(index_, time, andPlay);
}
template <class Self>
void TweenHandleBase<Self>::Restart() const {
  if (mgr_ && mgr_->Configurable(index_, gen_, "Restart")) mgr_->RestartSlot(index_);
}

template class TweenHandleBase<Tween>;
template class TweenHandleBase<Sequence>;

}  // namespace qs
