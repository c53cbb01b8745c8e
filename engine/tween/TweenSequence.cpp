// Building sequences: appending, joining and inserting tweens, intervals and callbacks.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSlots.h"

namespace qs {

// ---- Sequences --------------------------------------------------------------------------

namespace {
void Warn(const char* what) { Log::Warning(std::string("[Tween] ") + what); }
}  // namespace

// A live sequence that has neither started nor been nested, or nothing
// (with a warning for one that is past changing).
TweenManager::Slot* TweenManager::EditableSequence(uint32_t si, uint32_t sg) {
  Slot* q = Live(si, sg);
  if (!q || q->kind != Kind::Sequence) return nullptr;
  if (q->flags & (kStepped | kOwned)) {
    Warn("a sequence cannot change once it has started or been nested");
    return nullptr;
  }
  return q;
}

bool TweenManager::SeqAdd(uint32_t si, uint32_t sg, double at, int mode, Tween t) {
  Slot* q = EditableSequence(si, sg);
  if (!q) return false;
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
  const double len = TotalLength(*c, t.index_);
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
  Slot* q = EditableSequence(si, sg);
  if (!q) return false;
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
  Slot* q = EditableSequence(si, sg);
  if (!q) return false;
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
  if (mgr_) mgr_->SeqAdd(index_, gen_, FiniteSeconds(atTime, "Insert"), 2, t);
  return *this;
}
Sequence Sequence::AppendInterval(float seconds) {
  if (mgr_) mgr_->SeqInterval(index_, gen_, FiniteSeconds(seconds, "AppendInterval"), false);
  return *this;
}
Sequence Sequence::PrependInterval(float seconds) {
  if (mgr_) mgr_->SeqInterval(index_, gen_, FiniteSeconds(seconds, "PrependInterval"), true);
  return *this;
}
Sequence Sequence::AppendCallback(TweenCallback fn) {
  if (mgr_) mgr_->SeqAddCallback(index_, gen_, 0, true, std::move(fn));
  return *this;
}
Sequence Sequence::InsertCallback(float atTime, TweenCallback fn) {
  if (mgr_) mgr_->SeqAddCallback(index_, gen_, FiniteSeconds(atTime, "InsertCallback"), false, std::move(fn));
  return *this;
}

}  // namespace qs
