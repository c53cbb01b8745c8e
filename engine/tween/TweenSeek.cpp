// Seeking (Goto, rewinds, yoyo sequences): values only, no callbacks.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSlots.h"

namespace qs {

// ---- Seeking (Goto, rewinds, yoyo sequences): values only, no callbacks --------------

void TweenManager::SeekAny(uint32_t i, double t, bool rewound) {
  if (SlotAt(i).kind == Kind::Sequence)
    SeekSequence(i, t, rewound);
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
    s.delayLeft = delay - t;
    s.loopTime = 0;
    s.completed = 0;
    if (s.flags & kCaptured) Apply(s, i);  // a rewind shows the start value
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
    s.loopTime = std::clamp(t - n * s.duration, 0.0, double(s.duration));
  }
  Apply(s, i);
}

void TweenManager::SeekSequence(uint32_t i, double t, bool rewound) {
  Slot& s = SlotAt(i);
  if (s.flags & kSilenced) return;
  if ((s.flags & kHasLife) && s.life.expired()) return;
  SeqData& q = impl_->seqs[s.data];
  s.flags &= ~kComplete;
  s.flags |= kCaptured;  // its children may be now: a later rewind must put them back
  const float delay = ColdAt(i).delay;
  if (t < delay) {
    s.delayLeft = delay - t;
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
  if (!rewound) RewindChildren(i);
  PlaceChildren(i, backward ? q.duration - q.loopTime : q.loopTime, false);
}

// Puts every child where sequence time t puts it, without callbacks. Forward
// placement (a Goto) comes right after a rewind of the children, and also
// marks the children passed as done; backward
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
    if (!backward || local != c.local) SeekAny(c.index, local, !backward);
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

double TweenManager::TotalLength(const Slot& s, uint32_t index) const {
  const double one = s.kind == Kind::Sequence ? impl_->seqs[s.data].duration : double(s.duration);
  if (s.loops < 0) return kInf;
  return double(impl_->cold[index].delay) + one * s.loops;
}

}  // namespace qs
