#include "game/progress/BarManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/words/LetterPicker.h"

namespace qs::game {

namespace {

Tween TweenThickness(TweenManager& tm, RoundedRect& rect, float to, float duration) {
  RoundedRect* r = &rect;
  return tm.To([r] { return r->thickness; }, [r](float v) { r->thickness = v; }, to, duration)
      .SetTarget(r, r->Life());
}

// Equal up to float rounding: relative to the larger magnitude, with a tiny
// absolute floor so that two zeros compare equal.
bool Approximately(float a, float b) {
  const float tol =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(a - b) < tol;
}

bool ScaleDiffersFromOne(Vec3 s) {
  const Vec3 d = s - Vec3{1, 1, 1};
  return d.x * d.x + d.y * d.y + d.z * d.z > 0.0001f;
}

}  // namespace

void BarManager::ReadFields(FieldReader& f) {
  f.ObjectRef("segmentsRoot", segmentsRoot);
  f.ObjectRef("dotTarget", dotTarget);
  f("fillDur", fillDur)("fillEase", fillEase)("bounceDur", bounceDur)("bounceScale", bounceScale)(
      "bounceEase", bounceEase)("pulseDur", pulseDur)("pulseScale", pulseScale)("pulseEase", pulseEase)(
      "clearDur", clearDur)("clearEase", clearEase);
}

void BarManager::Awake() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Log::Error(
        "BarManager: Nie można znaleźć instancji GameManager.Instance! Wyłączam komponent BarManager.");
    SetEnabled(false);
    return;
  }
  gameManager = gm->RefTo<GameManager>();
  if (!segmentsRoot) segmentsRoot = gameObject().GetRef();
  CollectAndSortSegments();
  ResetAllSegments(true);
}

GameObject* BarManager::Root() const { return segmentsRoot.get(); }

// --- segments ---

void BarManager::CollectAndSortSegments() {
  segments.clear();
  GameObject* root = Root();
  if (!root) return;
  std::vector<RoundedRect*> found;
  for (GameObject* ch : root->Children()) {
    if (!ch->activeInHierarchy()) continue;
    if (RoundedRect* r = ch->GetComponent<RoundedRect>()) found.push_back(r);
  }
  // Rows from the top, left to right within a row. Heights within the
  // tolerance count as one row; that rule is not transitive, so the sort is a
  // plain insertion sort, which any comparison keeps well defined.
  auto before = [](const RoundedRect* a, const RoundedRect* b) {
    const Vec3 pa = a->gameObject().Position(), pb = b->gameObject().Position();
    if (pa.y - pb.y > 0.001f) return true;
    if (pb.y - pa.y > 0.001f) return false;
    return pa.x < pb.x;
  };
  for (size_t i = 1; i < found.size(); ++i)
    for (size_t j = i; j > 0 && before(found[j], found[j - 1]); --j) std::swap(found[j], found[j - 1]);
  for (RoundedRect* r : found) segments.push_back(r->RefTo<RoundedRect>());
  if (!found.empty()) {
    startThickness = found.front()->thickness;
    fullThickness = 0.51f * found.front()->width;
  }
}

void BarManager::ResetAllSegments(bool immediate) {
  TweenManager& tm = world().tweens();
  GameObject* root = Root();
  for (auto& s : segments) {
    if (RoundedRect* r = s.get()) {
      tm.KillTarget(r);
      tm.KillTarget(&r->gameObject());
    }
  }
  if (root) tm.KillTarget(root);
  tm.Kill(WAVE_ID);
  for (auto& s : segments) {
    RoundedRect* r = s.get();
    if (!r) continue;
    if (immediate) {
      r->thickness = startThickness;
      r->gameObject().SetLocalScale({1, 1, 1});
    } else {
      tween::Scale(tm, r->gameObject(), 1.0f, clearDur).SetEase(clearEase);
      TweenThickness(tm, *r, startThickness, clearDur).SetEase(clearEase);
    }
  }
  if (!root) return;
  if (immediate)
    root->SetLocalScale({1, 1, 1});
  else
    tween::Scale(tm, *root, 1.0f, clearDur).SetEase(clearEase);
}

Vec3 BarManager::GetSegmentCenterWS(int i) const {
  if (segments.empty()) return gameObject().Position();
  const int k = std::clamp(i, 0, SegmentCount() - 1);
  if (RoundedRect* r = segments[size_t(k)].get()) return r->gameObject().Position();
  return gameObject().Position();
}

Vec3 BarManager::GetDotTargetWorldPos() const {
  if (GameObject* d = dotTarget.get()) return d->Position();
  if (!segments.empty()) return GetSegmentCenterWS(nextFillIndex);
  return gameObject().Position();
}

// --- filling and the level-up ---

void BarManager::AddPoints(int pts) {
  if (!gameManager) return;
  // A bar without segments has nothing to fill and never levels up.
  if (segments.empty()) return;
  // Full and waiting to be emptied: a point landing now (one that was not
  // held back by the level-up pause) must not start a second level-up for
  // the same bar, so it is dropped like the surplus of a filling point.
  if (clearPending && nextFillIndex >= SegmentCount()) return;
  for (int p = 0; p < pts; ++p) {
    FillCurrentSegment();
    ++nextFillIndex;
    if (nextFillIndex < SegmentCount()) continue;

    nextFillIndex = SegmentCount();
    clearPending = true;
    SoundManager::Play(SfxID::LevelUp, 1);
    if (GameManager* gm = gameManager.get()) gm->BeginLevelUpPause();
    StopPulseLoop();
    Ref<BarManager> self = RefTo<BarManager>();
    PlayFullBarWaveAnimation([self] {
      if (BarManager* b = self.get()) b->OnLevelUpWaveDone();
    });
    break;  // the rest of this call's points are dropped
  }
}

void BarManager::FillCurrentSegment() {
  if (nextFillIndex < 0 || nextFillIndex >= SegmentCount()) return;
  RoundedRect* r = segments[size_t(nextFillIndex)].get();
  if (!r) return;
  TweenManager& tm = world().tweens();
  GameObject& o = r->gameObject();
  o.SetLocalScale({1, 1, 1});
  const float half = bounceDur / 2;
  Ref<GameObject> ref = o.GetRef();
  TweenManager* tmp = &tm;
  tween::Scale(tm, o, bounceScale, half).SetEase(bounceEase).OnComplete([ref, tmp, half] {
    if (GameObject* g = ref.get()) tween::Scale(*tmp, *g, 1.0f, half).SetEase(Ease::InQuad);
  });
  TweenThickness(tm, *r, fullThickness, fillDur).SetEase(fillEase);
}

void BarManager::PlayFullBarWaveAnimation(std::function<void()> onComplete) {
  TweenManager& tm = world().tweens();
  tm.Kill(WAVE_ID);
  Sequence seq = tm.NewSequence().SetId(WAVE_ID).SetTarget(this, Life());
  const float half = waveSegmentDur / 2;
  for (size_t i = 0; i < segments.size(); ++i) {
    RoundedRect* r = segments[i].get();
    if (!r) continue;
    GameObject& o = r->gameObject();
    o.SetLocalScale({1, 1, 1});
    const float at = waveDelay * float(i);
    seq.Insert(at, tween::Scale(tm, o, waveSegmentScale, half).SetEase(waveSegmentEase));
    seq.Insert(at + half, tween::Scale(tm, o, 1.0f, half).SetEase(waveSegmentEase));
  }
  seq.OnComplete([fn = std::move(onComplete)] {
    if (fn) fn();
  });
}

void BarManager::OnLevelUpWaveDone() {
  if (LetterPicker* lp = LetterPicker::Instance()) lp->OnLevelUp();
  GameManager* gm = gameManager.get();
  if (!gm) return;
  if (gm->HasAnyActivationIndicators() || !gm->EndlessMode()) {
    StartPulseLoop();
    gm->EnterActivationMode(1);  // the bar empties when the board ends the pause
  } else {
    gm->EndLevelUpPause();
    gm->NotifyAllTilesUnlockedIfNeeded();
  }
}

// --- pulse and emptying ---

void BarManager::StartPulseLoop() {
  TweenManager& tm = world().tweens();
  tm.Kill(PULSE_LOOP_ID);
  GameObject* root = Root();
  if (!root) return;
  root->SetLocalScale({1, 1, 1});
  tween::Scale(tm, *root, pulseScale, pulseDur)
      .SetEase(pulseEase)
      .SetLoops(-1, LoopType::Yoyo)
      .SetId(PULSE_LOOP_ID);
}

void BarManager::StopPulseLoop() {
  world().tweens().Kill(PULSE_LOOP_ID);
  if (GameObject* root = Root()) root->SetLocalScale({1, 1, 1});
}

void BarManager::ClearIfPending() {
  if (!clearPending) return;
  clearPending = false;
  nextFillIndex = 0;
  StopPulseLoop();
  ResetAllSegments(false);
}

void BarManager::RestoreFill(int fillIndex, bool pending) {
  clearPending = pending;
  nextFillIndex = std::clamp(fillIndex, 0, SegmentCount());
  ResetFill();
}

void BarManager::ResetFill() {
  for (size_t i = 0; i < segments.size(); ++i)
    if (RoundedRect* r = segments[i].get())
      r->thickness = int(i) < nextFillIndex ? fullThickness : startThickness;
}

bool BarManager::AnimateFillResetForRestart(float duration, Ease ease) {
  bool changed = false;
  if (!segments.empty()) {
    TweenManager& tm = world().tweens();
    StopPulseLoop();
    tm.Kill(WAVE_ID);
    const float d = std::max(duration, 0.01f);
    for (auto& s : segments) {
      RoundedRect* r = s.get();
      if (!r) continue;
      GameObject& o = r->gameObject();
      tm.KillTarget(r);
      tm.KillTarget(&o);
      const bool thick = !Approximately(r->thickness, startThickness);
      TweenThickness(tm, *r, startThickness, d).SetEase(ease);
      if (ScaleDiffersFromOne(o.LocalScale())) {
        tween::Scale(tm, o, 1.0f, d).SetEase(ease);
        changed = true;
      } else if (thick) {
        changed = true;
      }
    }
    if (GameObject* root = Root()) {
      tm.KillTarget(root);
      if (ScaleDiffersFromOne(root->LocalScale())) changed = true;
      tween::Scale(tm, *root, 1.0f, d).SetEase(ease);
    }
  }
  nextFillIndex = 0;
  clearPending = false;
  return changed;
}

void BarManager::FadeOutAllSegments(float duration) {
  TweenManager& tm = world().tweens();
  for (auto& s : segments) {
    RoundedRect* r = s.get();
    if (!r) continue;
    for (RoundedRect* shape : r->gameObject().GetComponentsInChildren<RoundedRect>(true))
      tween::Fade(tm, *shape, 0.0f, duration);
  }
}

void RegisterBarManager() { ComponentRegistry::Get().Register<BarManager>("BarManager"); }

}  // namespace qs::game
