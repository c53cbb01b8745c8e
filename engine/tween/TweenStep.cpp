// Stepping: reading and writing values, advancing tweens and sequences, removal.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSlots.h"

namespace qs {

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

Vec3 TweenManager::SpecialValue(const Slot& s, uint32_t index, float e) const {
  const Vec3 start{s.from[0], s.from[1], s.from[2]};
  const Cold& cd = impl_->cold[index];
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

void TweenManager::Apply(Slot& s, uint32_t index) {
  if (s.kind == Kind::Call || s.kind == Kind::Sequence || !s.setter) return;
  int32_t loop;
  float p;
  if (s.loops >= 0 && s.completed >= s.loops) {
    loop = s.loops - 1;
    p = 1.0f;
  } else {
    loop = s.completed;
    p = s.duration > 0 ? std::min(static_cast<float>(s.loopTime) / s.duration, 1.0f) : 1.0f;
  }
  if (s.loopType == LoopType::Yoyo && (loop & 1)) p = 1.0f - p;
  const float e = (s.flags & kCustomEase) ? impl_->cold[index].customEase(p) : Evaluate(s.ease, p);
  float v[4];
  if (s.kind == Kind::Value) {
    const float k = s.loopType == LoopType::Incremental ? float(loop) : 0.0f;
    if (e == 1.0f && k == 0.0f) {
      for (int d = 0; d < 4; ++d) v[d] = s.to[d];  // land exactly on the end value
    } else {
      for (int d = 0; d < 4; ++d) v[d] = s.from[d] + (s.to[d] - s.from[d]) * (e + k);
    }
  } else {
    const Vec3 r = SpecialValue(s, index, e);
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
  return s.kind == Kind::Sequence ? StepSequence(i, dt) : StepLeaf(i, dt);
}

TweenManager::StepResult TweenManager::StepLeaf(uint32_t i, double dt) {
  Slot& s = SlotAt(i);
  const uint32_t gen = s.gen;
  const uint16_t epoch = s.epoch;
  if ((s.flags & kHasLife) && s.life.expired()) return StepResult::Dropped;
  s.flags |= kStepped;
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > kTimeTolerance) return StepResult::Running;
    dt = std::max(-s.delayLeft, 0.0);  // the time left over after the delay is played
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
      const double q = (s.loopTime + kTimeTolerance) / s.duration;
      crossed = q >= double(remaining) ? remaining : std::max(static_cast<int32_t>(q), 1);
    }
    if (!infinite && crossed >= remaining) {
      finished = true;
      s.loopTime = s.duration;
    } else {
      s.loopTime -= double(crossed) * s.duration;
      if (!(s.loopTime >= 0.0)) s.loopTime = 0;
      if (s.loopTime >= s.duration)
        s.loopTime = s.duration > 0 ? std::fmod(s.loopTime, double(s.duration)) : 0.0;
    }
  }
  const int32_t before = s.completed;
  s.completed = before + crossed;
  Apply(s, i);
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
    const double left = s.delayLeft - dt;
    if (left > kTimeTolerance) {
      s.delayLeft = left;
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

// ---- Update and removal -----------------------------------------------------------

bool TweenManager::Orphaned(uint32_t i) const {
  const Slot& s = impl_->slots[i];
  if (s.TargetDied()) return true;
  if (!(s.flags & kPaused) || s.kind != Kind::Sequence || (s.flags & kHasLife)) return false;
  bool anyTarget = false;
  return ChildTargetsGone(i, anyTarget) && anyTarget;
}

// True when every tween under the sequence had a target and each is gone
// (callbacks and intervals move nothing); anyTarget tells whether there was one.
bool TweenManager::ChildTargetsGone(uint32_t si, bool& anyTarget) const {
  for (const Child& c : impl_->seqs[impl_->slots[si].data].children) {
    if (c.index == kNone) continue;
    const Slot& cs = impl_->slots[c.index];
    if (cs.flags & kHasLife) {
      anyTarget = true;
      if (!cs.life.expired()) return false;
    } else if (cs.kind != Kind::Sequence || !ChildTargetsGone(c.index, anyTarget)) {
      return false;  // it moves something whose end we cannot see
    }
  }
  return true;
}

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
      // A paused tween does not step, but its target dying ends it all the
      // same (for a sequence without one, the targets of all its children).
      if (Orphaned(e.index)) RemoveTop(e.index, false);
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

}  // namespace qs
