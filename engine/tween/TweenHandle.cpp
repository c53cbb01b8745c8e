// The Tween and Sequence handle API: queries and setters that reach their slot.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSlots.h"

namespace qs {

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
    s->ease = mgr_->ReducedMotion() ? CalmEase(ease) : ease;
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
    const float delay = std::max(FiniteSeconds(seconds, "SetDelay"), 0.0f);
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
  if (mgr_ && mgr_->Live(index_, gen_)) mgr_->SetIdAt(index_, id);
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
