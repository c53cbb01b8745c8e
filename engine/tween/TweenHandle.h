#pragma once
// Tween and Sequence: small value handles into a TweenManager's pool (see
// TweenManager.h), and the value types a tween interpolates. A handle whose
// tween has ended is harmlessly invalid: queries return false or 0 and setters
// do nothing.

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"

namespace qs {

class TweenManager;
class Sequence;

enum class LoopType : uint8_t {
  Restart,      // every loop plays from the start again
  Yoyo,         // forward, then backward; each half counts as one loop
  Incremental,  // every loop continues from where the last ended (end - start added per loop)
};

using TweenCallback = SmallFunction<void()>;

// Members shared by Tween and Sequence handles; setters return the handle so
// they chain. Handles must not outlive their manager.
template <class Self>
class TweenHandleBase {
 public:
  // True while the tween belongs to its manager (running, paused or waiting in
  // its delay, or nested in a live sequence).
  bool IsActive() const;
  bool IsPlaying() const;   // active, not paused, not finished
  bool IsComplete() const;  // reached its end (seen in its own callbacks and for finished sequence children)
  bool IsNested() const;    // belongs to a sequence
  float Elapsed() const;    // played time across loops, delay excluded
  float Duration() const;   // one loop
  float Delay() const;
  int Loops() const;           // -1 = infinite
  int CompletedLoops() const;  // a yoyo counts each half cycle

  Self SetEase(Ease ease);
  Self SetEase(EaseFunction curve);
  Self SetDelay(float seconds);
  Self SetLoops(int count, LoopType type = LoopType::Restart);  // -1 = infinite
  Self SetId(std::string_view id);                              // "" clears
  // key: what KillTarget/PauseTarget/... match. life: when set and later
  // expired, the tween is dropped silently (no setter call, no callback).
  Self SetTarget(const void* key, std::weak_ptr<const void> life = {});
  Self SetUpdate(bool unscaled);  // true: advanced by the unscaled clock
  // The end value is an offset from the start value read when the tween starts.
  Self SetRelative(bool relative = true);

  Self OnStart(TweenCallback fn);         // once, when the delay has passed
  Self OnUpdate(TweenCallback fn);        // every step, after the values are applied
  Self OnStepComplete(TweenCallback fn);  // at the end of every loop
  Self OnComplete(TweenCallback fn);      // at the end
  Self OnKill(TweenCallback fn);          // when it leaves the manager (completed or killed)

  void Pause() const;
  void Play() const;
  void Kill(bool complete = false) const;
  void Complete() const;
  // Jumps to `time` (across loops, delay excluded) without callbacks; reaching
  // the end of a finite tween completes it. Pauses unless andPlay.
  void Goto(float time, bool andPlay = false) const;
  void Restart() const;  // back to the start (delay included) and play

  TweenManager* Manager() const { return mgr_; }
  // The pool slot and its generation (for diagnostics and tests).
  uint32_t SlotIndex() const { return index_; }
  uint32_t Generation() const { return gen_; }
  bool operator==(const TweenHandleBase& o) const {
    return mgr_ == o.mgr_ && index_ == o.index_ && gen_ == o.gen_;
  }

 protected:
  friend class TweenManager;
  TweenHandleBase() = default;
  TweenHandleBase(TweenManager* m, uint32_t index, uint32_t gen) : mgr_(m), index_(index), gen_(gen) {}
  Self Me() const { return static_cast<const Self&>(*this); }

  TweenManager* mgr_ = nullptr;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

class Tween : public TweenHandleBase<Tween> {
 public:
  Tween() = default;

 private:
  friend class TweenManager;
  friend class Sequence;
  using TweenHandleBase::TweenHandleBase;
};

// A timeline of tweens, intervals and callbacks. Build it before it starts
// (its first update); nested tweens are advanced by the sequence only.
class Sequence : public TweenHandleBase<Sequence> {
 public:
  Sequence() = default;
  operator Tween() const { return Tween(mgr_, index_, gen_); }  // NOLINT

  Sequence Append(Tween t);
  Sequence Join(Tween t);  // starts together with the last appended/inserted item
  Sequence Insert(float atTime, Tween t);
  Sequence AppendInterval(float seconds);
  Sequence PrependInterval(float seconds);
  Sequence AppendCallback(TweenCallback fn);
  Sequence InsertCallback(float atTime, TweenCallback fn);

 private:
  friend class TweenManager;
  using TweenHandleBase::TweenHandleBase;
};

extern template class TweenHandleBase<Tween>;
extern template class TweenHandleBase<Sequence>;

// The value types a tween interpolates.
template <class T>
struct TweenValueTraits;
template <>
struct TweenValueTraits<float> {
  static constexpr int kDims = 1;
  static void Put(float v, float* o) { o[0] = v; }
  static float Get(const float* i) { return i[0]; }
};
template <>
struct TweenValueTraits<Vec2> {
  static constexpr int kDims = 2;
  static void Put(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
  static Vec2 Get(const float* i) { return {i[0], i[1]}; }
};
template <>
struct TweenValueTraits<Vec3> {
  static constexpr int kDims = 3;
  static void Put(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
  static Vec3 Get(const float* i) { return {i[0], i[1], i[2]}; }
};
template <>
struct TweenValueTraits<Color> {
  static constexpr int kDims = 4;
  static void Put(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
  static Color Get(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};

template <class T>
concept TweenValue = requires {
  TweenValueTraits<T>::kDims;
};

template <class G>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<G&>>;

}  // namespace qs
