#pragma once
// TweenManager: owns every tween it creates (the engine keeps one per world and
// advances it once per frame). Its pool, stepping, sequences, control and the
// handle API live in the Tween*.cpp files next to it; TweenSlots.h holds the
// parts they share.

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/TweenHandle.h"

namespace qs {

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();  // drops every tween silently (no callbacks)
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every playing tween; unscaled ones use unscaledDt. Callbacks run
  // in here. Tweens created during the update start advancing on the next one.
  void Update(float scaledDt, float unscaledDt);

  // Grows the pools so that this many tweens (sequences included) and
  // sequences exist without allocating.
  void SetCapacity(int tweens, int sequences);
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  Ease DefaultEase() const { return defaultEase_; }
  // Reduced motion, for players who ask for it: punches and shakes made from
  // now on keep their timing and callbacks but do not move, and the curves
  // that overshoot or bounce (back, elastic, bounce) are set as the plain
  // quad curve of the same direction. Tweens already running keep their looks.
  void SetReducedMotion(bool on) { reducedMotion_ = on; }
  bool ReducedMotion() const { return reducedMotion_; }
  // Seeds the shake randomness (shakes are reproducible for a given seed).
  void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 0x9E3779B9u; }

  // Top-level tweens and sequences that have not ended: running, paused,
  // delayed or looping forever. A sequence counts once, its children not.
  int ActiveCount() const { return activeCount_; }
  // Whether a top-level tween is playing towards an end of its own: not
  // paused and not looping forever. What is left when this is false only
  // decorates (pulses, guidance loops) or waits to be played again.
  bool AnyPlayingToAnEnd() const;
  // Completes every such tween at once (their callbacks run, so they may
  // start new ones: call again until AnyPlayingToAnEnd() is false). Paused
  // and endless tweens are left as they are. Returns how many completed.
  int CompletePlayingToAnEnd();
  // Distinct ids carried by live tweens (ids are forgotten with their last tween).
  size_t IdCount() const;

  // ---- Creation -----------------------------------------------------------
  // Tweens the property behind getter/setter to `end`. The start value is read
  // when the tween starts (after its delay).
  template <class G, class S, class T = GetterValue<G>>
  requires TweenValue<T> && std::invocable<S&, T> Tween To(G&& getter, S&& setter,
                                                           std::type_identity_t<T> end, float duration);

  // Tweens from `from` to `to`, writing every value through setter.
  template <TweenValue T, class S>
  requires std::invocable<S&, T> Tween FromTo(T from, T to, S&& setter, float duration);

  // Punch: an oscillation about the start value towards `strength` that decays
  // and ends exactly on the start value. vibrato: half swings per second;
  // elasticity in [0, 1] scales the swings back past the start.
  template <class G, class S>
  Tween Punch(G&& getter, S&& setter, Vec3 strength, float duration, int vibrato = 10, float elasticity = 1);

  // Shake: random offsets up to `strength` per axis, ending exactly on the
  // start value. vibrato: offsets per second; randomness in degrees [0, 180]
  // (0: straight back and forth, 180: fully random); fadeOut shrinks the offsets.
  template <class G, class S>
  Tween Shake(G&& getter, S&& setter, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
              bool fadeOut = true);

  // A Catmull-Rom path from the start value through every point, at constant
  // speed (arc length measured with `subdivisions` samples per segment).
  template <class G, class S>
  Tween Path(G&& getter, S&& setter, std::span<const Vec3> points, float duration, int subdivisions = 10);

  // Calls fn after `delay` seconds (a tween without a value).
  Tween DelayedCall(float delay, TweenCallback fn);

  Sequence NewSequence();

  // ---- Control by id or target -------------------------------------------
  // Each returns how many top-level tweens it affected. Nested tweens are
  // reached through their sequence only.
  int Pause(std::string_view id);
  int Play(std::string_view id);
  int Kill(std::string_view id, bool complete = false);
  int Complete(std::string_view id);
  int Goto(std::string_view id, float time, bool andPlay = false);
  int Restart(std::string_view id);
  bool IsTweening(std::string_view id, bool alsoCheckPlaying = false) const;

  int PauseTarget(const void* key);
  int PlayTarget(const void* key);
  int KillTarget(const void* key, bool complete = false);
  int CompleteTarget(const void* key);
  int GotoTarget(const void* key, float time, bool andPlay = false);
  bool IsTweeningTarget(const void* key, bool alsoCheckPlaying = false) const;

  int PauseAll();
  int PlayAll();
  int KillAll(bool complete = false);

 private:
  template <class>
  friend class TweenHandleBase;
  friend class Sequence;
  struct Slot;
  struct Cold;
  struct BusyScope;
  struct SeqData;
  struct PathData;
  struct Child;
  enum class Kind : uint8_t;
  enum class StepResult : uint8_t;
  // Setters usually capture one or two pointers; 24 bytes keeps a tween's
  // hot data within two cache lines.
  using Setter = SmallFunction<void(const float*), 24, alignof(void*)>;
  using Getter = SmallFunction<void(float*)>;

  template <TweenValue T, class S>
  static Setter MakeSetter(S&& s) {
    return Setter([fn = std::forward<S>(s)](const float* v) mutable { fn(TweenValueTraits<T>::Get(v)); });
  }
  template <TweenValue T, class G>
  static Getter MakeGetter(G&& g) {
    return Getter([fn = std::forward<G>(g)](float* out) mutable { TweenValueTraits<T>::Put(fn(), out); });
  }

  // Non-template creation paths.
  Tween CreateValue(int dims, const float* from, const float* to, float duration, Setter setter,
                    Getter getter);
  Tween CreatePunch(Vec3 strength, float duration, int vibrato, float elasticity, Setter s, Getter g);
  Tween CreateShake(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut, Setter s,
                    Getter g);
  Tween CreatePath(std::span<const Vec3> points, float duration, int subdivisions, Setter s, Getter g);

  // Handle plumbing.
  Slot* Live(uint32_t index, uint32_t gen);
  const Slot* Live(uint32_t index, uint32_t gen) const;
  Slot* Configurable(uint32_t index, uint32_t gen, const char* what);
  Slot* EditableSequence(uint32_t index, uint32_t gen);
  void SetCallback(uint32_t index, uint32_t gen, int which, TweenCallback fn);
  void PauseSlot(uint32_t index, bool paused);
  void KillSlot(uint32_t index, bool complete);
  void CompleteSlot(uint32_t index);
  void GotoSlot(uint32_t index, float time, bool andPlay);
  void RestartSlot(uint32_t index);
  bool SeqAdd(uint32_t seqIndex, uint32_t seqGen, double at, int mode,
              Tween t);  // mode: 0 append, 1 join, 2 insert
  bool SeqAddCallback(uint32_t seqIndex, uint32_t seqGen, double at, bool append, TweenCallback fn);
  bool SeqInterval(uint32_t seqIndex, uint32_t seqGen, double seconds, bool prepend);
  template <class Op>
  int ForEachTop(Op&& op);

  // The machinery (TweenManager.cpp).
  uint32_t AllocSlot(Kind kind);
  void Recycle(uint32_t index);
  void FlushFrees();
  void Compact();
  void StepTop(uint32_t index, float dt);
  StepResult StepLeaf(uint32_t index, double dt);
  StepResult StepSequence(uint32_t index, double dt);
  StepResult StepAny(uint32_t index, double dt);
  StepResult AdvanceChildren(uint32_t seqIndex, double t);
  StepResult AdvanceChildrenTo(uint32_t seqIndex, double t);
  // rewound: the tween was just put back at its start by its sequence's
  // rewind, so a nested sequence need not rewind its children again (doing
  // so at every level made a seek of nested sequences exponential).
  void SeekAny(uint32_t index, double t, bool rewound = false);
  void SeekLeaf(uint32_t index, double t);
  void SeekSequence(uint32_t index, double t, bool rewound);
  void PlaceChildren(uint32_t seqIndex, double t, bool backward);
  void RewindChildren(uint32_t seqIndex);
  void ResetForPass(uint32_t index);
  void Capture(Slot& s, uint32_t index);
  void Apply(Slot& s, uint32_t index);
  Vec3 SpecialValue(const Slot& s, uint32_t index, float e) const;
  void RemoveTop(uint32_t index, bool fireKill);
  void MarkDeadTree(uint32_t index, bool fireKill, bool silent);
  bool Fire(uint32_t index, uint32_t gen, uint16_t epoch, int which);
  double TotalLength(const Slot& s, uint32_t index) const;
  // A paused sequence without a target of its own whose children all had
  // targets, every one of them gone: nothing is left for it to move.
  bool Orphaned(uint32_t index) const;
  bool ChildTargetsGone(uint32_t seqIndex, bool& anyTarget) const;
  uint32_t InternId(std::string_view id);  // counts one more tween using the id
  void ReleaseId(uint32_t key);            // one fewer; the id goes with its last tween
  void SetIdAt(uint32_t index, std::string_view id);
  uint32_t FindId(std::string_view id) const;
  uint32_t NextRandom();

  Slot& SlotAt(uint32_t i);
  const Slot& SlotAt(uint32_t i) const;
  Cold& ColdAt(uint32_t i);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  Ease defaultEase_ = Ease::OutQuad;
  bool reducedMotion_ = false;
  uint32_t rng_ = 0x9E3779B9u;
  int activeCount_ = 0;
  int busy_ = 0;
  bool updating_ = false;
  int walks_ = 0;              // walks over the update list in progress (it must not move)
  bool needsCompact_ = false;  // something left the update list since the last compaction
  bool destroying_ = false;
};

// ---- Template definitions ---------------------------------------------------

template <class G, class S, class T>
requires TweenValue<T> && std::invocable<S&, T> Tween TweenManager::To(G&& getter, S&& setter,
                                                                       std::type_identity_t<T> end,
                                                                       float duration) {
  float to[4] = {0, 0, 0, 0};
  TweenValueTraits<T>::Put(end, to);
  return CreateValue(TweenValueTraits<T>::kDims, nullptr, to, duration,
                     MakeSetter<T>(std::forward<S>(setter)), MakeGetter<T>(std::forward<G>(getter)));
}

template <TweenValue T, class S>
requires std::invocable<S&, T> Tween TweenManager::FromTo(T from, T to, S&& setter, float duration) {
  float f[4] = {0, 0, 0, 0}, t[4] = {0, 0, 0, 0};
  TweenValueTraits<T>::Put(from, f);
  TweenValueTraits<T>::Put(to, t);
  return CreateValue(TweenValueTraits<T>::kDims, f, t, duration, MakeSetter<T>(std::forward<S>(setter)), {});
}

template <class G, class S>
Tween TweenManager::Punch(G&& getter, S&& setter, Vec3 strength, float duration, int vibrato,
                          float elasticity) {
  return CreatePunch(strength, duration, vibrato, elasticity, MakeSetter<Vec3>(std::forward<S>(setter)),
                     MakeGetter<Vec3>(std::forward<G>(getter)));
}

template <class G, class S>
Tween TweenManager::Shake(G&& getter, S&& setter, float duration, Vec3 strength, int vibrato,
                          float randomness, bool fadeOut) {
  return CreateShake(duration, strength, vibrato, randomness, fadeOut,
                     MakeSetter<Vec3>(std::forward<S>(setter)), MakeGetter<Vec3>(std::forward<G>(getter)));
}

template <class G, class S>
Tween TweenManager::Path(G&& getter, S&& setter, std::span<const Vec3> points, float duration,
                         int subdivisions) {
  return CreatePath(points, duration, subdivisions, MakeSetter<Vec3>(std::forward<S>(setter)),
                    MakeGetter<Vec3>(std::forward<G>(getter)));
}

}  // namespace qs
