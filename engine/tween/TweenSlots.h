#pragma once
// The tween manager's private parts, shared by its source files (not for use
// outside engine/tween). Design notes:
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

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace qs {
namespace tween_detail {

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

inline uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

inline Vec3 CatmullRom(const std::vector<Vec3>& p, size_t seg, float u) {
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

}  // namespace tween_detail

using namespace tween_detail;  // NOLINT: the manager's own files only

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
  float duration = 0;
  uint32_t data = kNone;  // sequence or path data
  // The clocks add up frame steps in double: in float a wait of a whole
  // number of frames ends a frame late once it is long (12 s at 1/60 s).
  double delayLeft = 0;
  double loopTime = 0;  // time into the current loop
  float from[4] = {0, 0, 0, 0}, to[4] = {0, 0, 0, 0};
  Setter setter;
  std::weak_ptr<const void> life;

  bool TargetDied() const { return (flags & kHasLife) && life.expired(); }
};

// A length in seconds as the manager keeps it: one that is not a finite
// number (it would never end, and keep ActiveCount waiting) is 0, with a
// warning naming what it was for.
float FiniteSeconds(float seconds, const char* what);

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
  // Ids in use: each text id maps to a key and the number of live tweens
  // carrying it. An id goes when its last tween is recycled, so ids built
  // from instance numbers ("corner_anim_<id>_<k>") do not pile up forever.
  struct IdEntry {
    uint32_t key, refs;
  };
  using IdMap = std::unordered_map<std::string, IdEntry, StringHash, std::equal_to<>>;
  using IdNameMap = std::unordered_map<uint32_t, const std::string*>;
  IdMap ids;
  IdNameMap idNames;  // key -> its text in ids
  // Entries of ids that went, kept (up to kSpareIds) to carry the next new
  // ones: a card's corner ids come and go with every settle of the stack,
  // and reusing the entries (and their text's memory) keeps that off the heap.
  static constexpr size_t kSpareIds = 64;
  static constexpr size_t kIdRoom = 48;  // characters every kept id text has room for
  std::vector<IdMap::node_type> spareIds;
  std::vector<IdNameMap::node_type> spareIdNames;
  uint32_t nextIdKey = 1;
  bool flushing = false;
};

// Every step reaches its slot through these: defined here, in the header all
// the manager's files share, so they inline into the stepping loop (defined
// in one file of their own they cost a call per tween per frame, about a
// tenth of a step).
inline TweenManager::Slot& TweenManager::SlotAt(uint32_t i) { return impl_->slots[i]; }
inline const TweenManager::Slot& TweenManager::SlotAt(uint32_t i) const { return impl_->slots[i]; }
inline TweenManager::Cold& TweenManager::ColdAt(uint32_t i) { return impl_->cold[i]; }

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

}  // namespace qs
