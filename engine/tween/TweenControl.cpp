// Pausing, killing, completing, seeking and restarting tweens, one or many by id or target.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSlots.h"

namespace qs {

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
  const double total = s.loops < 0 ? kInf : TotalLength(s, i) - delay;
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
    if (Orphaned(e.index)) {  // gone already, though it has not stepped since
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
  Impl& m = *impl_;
  if (auto it = m.ids.find(id); it != m.ids.end()) {
    ++it->second.refs;
    return it->second.key;
  }
  uint32_t key = m.nextIdKey++;
  while (key == 0 || m.idNames.count(key)) key = m.nextIdKey++;  // after 4 billion ids, skip those in use
  Impl::IdMap::iterator it;
  if (!m.spareIds.empty()) {
    Impl::IdMap::node_type node = std::move(m.spareIds.back());
    m.spareIds.pop_back();
    // Texts carry instance numbers, so they lengthen as play goes on: every
    // entry keeps room for a long one, or reusing it would reallocate.
    node.key().reserve(std::max(id.size(), Impl::kIdRoom));
    node.key().assign(id);
    node.mapped() = Impl::IdEntry{key, 1};
    it = m.ids.insert(std::move(node)).position;
  } else {
    std::string text;
    text.reserve(std::max(id.size(), Impl::kIdRoom));
    text.assign(id);
    it = m.ids.emplace(std::move(text), Impl::IdEntry{key, 1}).first;
  }
  if (!m.spareIdNames.empty()) {
    Impl::IdNameMap::node_type node = std::move(m.spareIdNames.back());
    m.spareIdNames.pop_back();
    node.key() = key;
    node.mapped() = &it->first;
    m.idNames.insert(std::move(node));
  } else {
    m.idNames.emplace(key, &it->first);
  }
  return key;
}

void TweenManager::ReleaseId(uint32_t key) {
  if (key == 0 || destroying_) return;
  Impl& m = *impl_;
  const auto name = m.idNames.find(key);
  if (name == m.idNames.end()) return;
  const auto it = m.ids.find(*name->second);
  if (it != m.ids.end() && --it->second.refs > 0) return;
  auto keep = [](auto& map, auto where, auto& spare) {
    if (spare.capacity() == 0) spare.reserve(Impl::kSpareIds);
    if (spare.size() < Impl::kSpareIds)
      spare.push_back(map.extract(where));
    else
      map.erase(where);
  };
  if (it != m.ids.end()) keep(m.ids, it, m.spareIds);
  keep(m.idNames, name, m.spareIdNames);
}

void TweenManager::SetIdAt(uint32_t index, std::string_view id) {
  Cold& c = impl_->cold[index];
  const uint32_t key = InternId(id);  // before the release, so re-setting the same id keeps it
  ReleaseId(c.idKey);
  c.idKey = key;
}

size_t TweenManager::IdCount() const { return impl_->ids.size(); }

uint32_t TweenManager::FindId(std::string_view id) const {
  if (id.empty() || destroying_) return 0;
  auto it = impl_->ids.find(id);
  return it == impl_->ids.end() ? 0 : it->second.key;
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
    if (s.gen == e.gen && !(s.flags & (kDead | kOwned)) && !Orphaned(e.index) &&
        impl_->cold[e.index].idKey == key && (!alsoCheckPlaying || !(s.flags & kPaused)))
      return true;
  }
  return false;
}

bool TweenManager::AnyPlayingToAnEnd() const {
  if (destroying_) return false;
  for (const Impl::Entry& e : impl_->active) {
    const Slot& s = impl_->slots[e.index];
    if (s.gen == e.gen && !(s.flags & (kDead | kOwned | kPaused)) && !s.TargetDied() && s.loops >= 0)
      return true;
  }
  return false;
}

int TweenManager::CompletePlayingToAnEnd() {
  return ForEachTop([&](uint32_t i, const Slot& s) {
    if ((s.flags & kPaused) || s.loops < 0) return false;
    CompleteSlot(i);
    return true;
  });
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
    if (s.gen == e.gen && !(s.flags & (kDead | kOwned)) && !Orphaned(e.index) &&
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

}  // namespace qs
