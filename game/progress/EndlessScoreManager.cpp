#include "game/progress/EndlessScoreManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Utf8.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/EndlessAchievementController.h"
#include "game/progress/BarManager.h"
#include "game/ui/EndlessRefs.h"

namespace qs::game {

namespace {

// Older endless scenes have no plate marker; their plate object has this name.
constexpr std::string_view kLegacyZoomTargetName = "BarSegHiscoreBGent_0 (9)";

constexpr int kCreatedLabelSortingOrder = 10;

int CharCount(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size();) {
    NextCodePoint(s, i);
    ++n;
  }
  return n;
}

// Markers are looked up in the world's kept list of their type: this runs on
// every point scored while a marker is missing, and a scene walk costs as
// much as the board has objects.
template <class Marker, class C>
void AssignFromMarker(const World& world, Ref<C>& slot) {
  if (slot) return;
  if (C* c = GetComponentFromMarker<Marker, C>(world)) slot = c->template RefTo<C>();
}

}  // namespace

EndlessScoreManager* EndlessScoreManager::Instance() { return SingleInstance<EndlessScoreManager>::Get(); }

void EndlessScoreManager::ReadFields(FieldReader& f) {
  f("scoreLocalOffset", scoreLocalOffset)("highScoreLocalOffset", highScoreLocalOffset)(
      "scoreFontSize", scoreFontSize)("highScoreFontSize", highScoreFontSize)("scoreColor", scoreColor)(
      "highScoreColor", highScoreColor)("fontOverride", fontOverride)("highScorePrefix", highScorePrefix)(
      "highScorePrefsKey", highScorePrefsKey);
  f.ComponentRef("scoreText", scoreText);
  f.ComponentRef("scoreShadowText", scoreShadowText);
  f.ComponentRef("highScoreText", highScoreText);
  f.ComponentRef("highScoreShadowText", highScoreShadowText);
  f.ObjectRef("highScoreSymbol", highScoreSymbol);
  f.ComponentRef("highScoreBackgroundRect", highScoreBackgroundRect);
  f.ComponentRef("highScoreBackgroundShadowRect", highScoreBackgroundShadowRect);
  f("keepHiscoreLeftEdgeFixed", keepHiscoreLeftEdgeFixed)(
      "hiscoreWidthPerExtraChar", hiscoreWidthPerExtraChar)("hiscoreSymbolGap", hiscoreSymbolGap)(
      "recordBreakSound", recordBreakSound);
  f.ObjectRef("recordBreakZoomTarget", recordBreakZoomTarget);
  f("recordBreakZoomScale", recordBreakZoomScale)("recordBreakZoomStepDuration", recordBreakZoomStepDuration)(
      "recordBreakZoomPulses", recordBreakZoomPulses);
}

// --- lifecycle ---

void EndlessScoreManager::Awake() {
  if (!SingleInstance<EndlessScoreManager>::ClaimOrDestroyObject(*this)) return;
  // A negative stored best is not a best score (no run can end below zero):
  // it counts as none, so it is neither shown nor "beaten" by an empty run.
  highScore = std::max(Settings().GetInt(highScorePrefsKey, 0), 0);
  // Only a run that has a stored best to beat gets the celebration; a first
  // run would otherwise "break the record" with its very first point.
  canCelebrateRecordThisRun = highScore > 0;
  TryAutoAssignSceneRefs();
}

void EndlessScoreManager::Start() {
  TrySetupUI();
  CaptureHiscoreLayoutBaseline();
  RefreshTexts();
}

void EndlessScoreManager::OnDestroy() {
  scoreResetTween.Kill();
  recordBreakZoomTween.Kill();
  StopScoreTweens();
  if (recordBreakZoomScaleCaptured)
    if (GameObject* t = recordBreakZoomTarget.get()) t->SetLocalScale(recordBreakZoomBaseScale);
  SingleInstance<EndlessScoreManager>::Release(*this);
}

// --- scene references and labels ---

GameObject* EndlessScoreManager::FindTransformByName(std::string_view targetName) const {
  for (const auto& o : world().Objects())
    if (!o->IsDestroyRequested() && o->name() == targetName) return o.get();
  return nullptr;
}

void EndlessScoreManager::TryAutoAssignSceneRefs() {
  const World& w = world();
  AssignFromMarker<EndlessHudScoreTextRef>(w, scoreText);
  AssignFromMarker<EndlessHudScoreShadowTextRef>(w, scoreShadowText);
  AssignFromMarker<EndlessHudHighScoreTextRef>(w, highScoreText);
  AssignFromMarker<EndlessHudHighScoreShadowTextRef>(w, highScoreShadowText);
  if (!highScoreSymbol)
    if (auto* m = FindMarker<EndlessHudHighScoreSymbolRef>(w)) highScoreSymbol = m->gameObject().GetRef();
  AssignFromMarker<EndlessHudHighScoreBackgroundRef>(w, highScoreBackgroundRect);
  AssignFromMarker<EndlessHudHighScoreBackgroundShadowRef>(w, highScoreBackgroundShadowRect);
  EnsureRecordBreakZoomTarget();
}

void EndlessScoreManager::EnsureRecordBreakZoomTarget() {
  if (!recordBreakZoomTarget) {
    if (RoundedRect* plate = highScoreBackgroundRect.get())
      recordBreakZoomTarget = plate->gameObject().GetRef();
    else if (GameObject* o = FindTransformByName(kLegacyZoomTargetName))
      recordBreakZoomTarget = o->GetRef();
  }
  if (!recordBreakZoomScaleCaptured)
    if (GameObject* t = recordBreakZoomTarget.get()) {
      recordBreakZoomBaseScale = t->LocalScale();
      recordBreakZoomScaleCaptured = true;
    }
}

void EndlessScoreManager::TrySetupUI() {
  if (!anchor)
    if (BarManager* bar = world().FindObjectOfType<BarManager>(true)) anchor = bar->gameObject().GetRef();
  TryAutoAssignSceneRefs();
  if (!anchor) return;
  if (!scoreText)
    if (TextLabel* l = CreateTextObject("EndlessScoreText", scoreLocalOffset, scoreFontSize, scoreColor))
      scoreText = l->RefTo<TextLabel>();
  if (!highScoreText)
    if (TextLabel* l =
            CreateTextObject("EndlessHighScoreText", highScoreLocalOffset, highScoreFontSize, highScoreColor))
      highScoreText = l->RefTo<TextLabel>();
}

TextLabel* EndlessScoreManager::CreateTextObject(const std::string& objectName, Vec3 localOffset,
                                                 float fontSize, Color color) {
  GameObject* parent = anchor.get();
  if (!parent) return nullptr;
  GameObject* o = world().CreateObject(objectName, parent);
  o->SetLocalPosition(localOffset);
  // A plain label has no collider, so the pointer passes through it.
  auto* l = o->AddComponent<TextLabel>();
  l->style.font = fontOverride.empty() ? std::string(kDefaultFont) : fontOverride;
  l->style.fontSize = fontSize;
  l->style.hAlign = HAlign::Center;
  l->style.vAlign = VAlign::Middle;
  l->SetColor(color);
  l->sortingOrder = kCreatedLabelSortingOrder;
  return l;
}

// --- texts ---

void EndlessScoreManager::SetScoreDisplay(int value) {
  const std::string s = std::to_string(value);
  if (TextLabel* l = scoreText.get()) l->SetText(s);
  if (TextLabel* l = scoreShadowText.get()) l->SetText(s);
}

void EndlessScoreManager::RefreshTexts() {
  TrySetupUI();
  if (scoreText || scoreShadowText) CaptureScoreScaleBaseline();
  SetScoreDisplay(currentScore);
  // With an icon the number stands alone; without one the prefix marks it as the best.
  const std::string hs =
      highScoreSymbol ? std::to_string(highScore) : highScorePrefix + std::to_string(highScore);
  if (TextLabel* l = highScoreText.get()) l->SetText(hs);
  if (TextLabel* l = highScoreShadowText.get()) l->SetText(hs);
  RefreshHiscoreBackgroundSize();
  AlignHiscoreSymbolToText();
}

// --- the plate behind the high score ---

float EndlessScoreManager::GetLocalX(const GameObject& t) { return t.LocalPosition().x; }

void EndlessScoreManager::SetLocalX(GameObject& t, float x) {
  Vec3 p = t.LocalPosition();
  p.x = x;
  t.SetLocalPosition(p);
}

void EndlessScoreManager::CaptureHiscoreLayoutBaseline() {
  if (hiscoreLayoutCaptured) return;
  RoundedRect* plate = highScoreBackgroundRect.get();
  TextLabel* label = highScoreText.get();
  if (!plate || !label) return;
  baseHiscoreBgWidth = plate->width;
  baseHiscoreBgX = GetLocalX(plate->gameObject());
  baseHiscoreTextX = GetLocalX(label->gameObject());
  TextLabel* shadow = highScoreShadowText.get();
  baseHiscoreShadowTextX = shadow ? GetLocalX(shadow->gameObject()) : 0;
  baseHiscoreCharCount = std::max(1, CharCount(label->text()));
  hiscoreLayoutCaptured = true;
}

void EndlessScoreManager::RefreshHiscoreBackgroundSize() {
  RoundedRect* plate = highScoreBackgroundRect.get();
  TextLabel* label = highScoreText.get();
  if (!plate || !label) return;
  if (!hiscoreLayoutCaptured) CaptureHiscoreLayoutBaseline();
  const int n = std::max(1, CharCount(label->text()));
  const float added = std::max(0.0f, hiscoreWidthPerExtraChar) * float(std::max(0, n - baseHiscoreCharCount));
  const float width = baseHiscoreBgWidth + added;
  plate->width = width;
  if (RoundedRect* shadowPlate = highScoreBackgroundShadowRect.get()) shadowPlate->width = width;
  if (!keepHiscoreLeftEdgeFixed) return;
  // The plate is centred on its object: moving it by half the growth keeps
  // its left edge in place, and the labels follow to stay centred on it.
  const float shift = added * 0.5f;
  SetLocalX(plate->gameObject(), baseHiscoreBgX + shift);
  SetLocalX(label->gameObject(), baseHiscoreTextX + shift);
  if (TextLabel* shadow = highScoreShadowText.get())
    SetLocalX(shadow->gameObject(), baseHiscoreShadowTextX + shift);
}

void EndlessScoreManager::AlignHiscoreSymbolToText() {
  GameObject* symbol = highScoreSymbol.get();
  TextLabel* label = highScoreText.get();
  if (!symbol || !label) return;
  const Rect b = label->Bounds();
  const float leftEdge = b.x;
  float halfWidth = 0.04f;
  if (const Sprite* img = symbol->GetComponent<Sprite>()) {
    const float w = img->size.x * std::fabs(symbol->LossyScale().x);
    if (w > 0) halfWidth = w * 0.5f;
  }
  Vec3 p = symbol->Position();
  p.x = leftEdge - hiscoreSymbolGap - halfWidth;
  symbol->SetPosition(p);
}

// --- score ---

// The record pulse may run on a score label (the scene chooses its target).
// It then owns that label's scale until it ends: the points that follow the
// record change the number, but stopping the label's tweens for each of them
// would cut the celebration short after its first frames.
bool EndlessScoreManager::IsRecordPulseOn(const TextLabel& label) const {
  return recordBreakZoomTween.IsActive() && recordBreakZoomTarget.get() == &label.gameObject();
}

void EndlessScoreManager::StopScoreTweens() {
  TweenManager& tm = world().tweens();
  for (TextLabel* l : {scoreText.get(), scoreShadowText.get()}) {
    if (!l) continue;
    tm.KillTarget(l);
    if (!IsRecordPulseOn(*l)) tm.KillTarget(&l->gameObject());
  }
}

void EndlessScoreManager::RestoreScoreScales() {
  if (!scoreScaleCaptured) return;
  if (TextLabel* l = scoreText.get(); l && !IsRecordPulseOn(*l))
    l->gameObject().SetLocalScale(scoreTextBaseScale);
  if (TextLabel* l = scoreShadowText.get(); l && !IsRecordPulseOn(*l))
    l->gameObject().SetLocalScale(scoreShadowBaseScale);
}

void EndlessScoreManager::CaptureScoreScaleBaseline() {
  if (scoreScaleCaptured) return;
  TextLabel* main = scoreText.get();
  TextLabel* shadow = scoreShadowText.get();
  if (!main && !shadow) return;
  if (main) scoreTextBaseScale = main->gameObject().LocalScale();
  if (shadow) scoreShadowBaseScale = shadow->gameObject().LocalScale();
  scoreScaleCaptured = true;
}

void EndlessScoreManager::AddScore(int amount) {
  if (amount <= 0) return;
  scoreResetTween.Kill();
  StopScoreTweens();
  RestoreScoreScales();

  // Saturate rather than wrap: a wrapped score would read as negative and
  // could never beat the stored best again.
  currentScore = currentScore > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max()
                                                                         : currentScore + amount;
  if (EndlessAchievementController* ach = EndlessAchievementController::Instance())
    ach->NotifyScoreChanged(currentScore);

  if (currentScore > highScore) {
    highScore = currentScore;
    // Stored at once: a crash or a killed app must not lose a new best.
    Settings().SetInt(highScorePrefsKey, highScore);
    Settings().Save();
    if (canCelebrateRecordThisRun && !didCelebrateRecordThisRun) {
      didCelebrateRecordThisRun = true;
      PlayRecordBreakFx();
    }
  }
  RefreshTexts();
}

void EndlessScoreManager::PlayRecordBreakFx() {
  SoundManager::Play(recordBreakSound);
  PlayRecordBreakZoomFx();
}

void EndlessScoreManager::PlayRecordBreakZoomFx() {
  EnsureRecordBreakZoomTarget();
  GameObject* target = recordBreakZoomTarget.get();
  if (!target) return;
  recordBreakZoomTween.Kill();
  if (!recordBreakZoomScaleCaptured) {
    recordBreakZoomBaseScale = target->LocalScale();
    recordBreakZoomScaleCaptured = true;
  }
  const Vec3 base = recordBreakZoomBaseScale;
  target->SetLocalScale(base);

  TweenManager& tm = world().tweens();
  const int pulses = std::max(1, recordBreakZoomPulses);
  const Vec3 peak = base * std::max(1.0f, recordBreakZoomScale);
  const float step = std::max(0.01f, recordBreakZoomStepDuration);
  Sequence seq = tm.NewSequence();
  for (int i = 0; i < pulses; ++i) {
    seq.Append(tween::Scale(tm, *target, peak, step).SetEase(Ease::OutQuad));
    seq.Append(tween::Scale(tm, *target, base, step).SetEase(Ease::InQuad));
  }
  // Bound to the target: if it dies first the sequence is dropped without
  // running the kill callback, which would touch it.
  seq.SetTarget(target, target->Life()).OnKill([target, base] { target->SetLocalScale(base); });
  recordBreakZoomTween = seq;
}

// --- restart and restore ---

Sequence EndlessScoreManager::BuildScoreScaleSequence(TextLabel& target, Vec3 baseScale, float shrinkDuration,
                                                      float growDuration, float settleDuration) {
  TweenManager& tm = world().tweens();
  GameObject& o = target.gameObject();
  o.SetLocalScale(baseScale);
  return tm.NewSequence()
      .Append(tween::Scale(tm, o, baseScale * 0.9f, shrinkDuration).SetEase(Ease::OutQuad))
      .Append(tween::Scale(tm, o, baseScale * 1.04f, growDuration).SetEase(Ease::OutQuad))
      .Append(tween::Scale(tm, o, baseScale, settleDuration).SetEase(Ease::InQuad))
      .SetTarget(&o, o.Life());
}

bool EndlessScoreManager::AnimateScoreResetForRestart(float duration) {
  TrySetupUI();
  CaptureScoreScaleBaseline();
  TextLabel* main = scoreText.get();
  TextLabel* shadow = scoreShadowText.get();
  if (!main && !shadow) {
    currentScore = 0;
    return false;
  }
  scoreResetTween.Kill();
  // The count-down takes the labels over, a record pulse on one of them too
  // (its kill puts the target back to rest).
  recordBreakZoomTween.Kill();
  StopScoreTweens();
  const int oldScore = currentScore;
  currentScore = 0;
  SetScoreDisplay(std::max(0, oldScore));

  const float d = std::max(0.01f, duration);
  const float shrink = 0.45f * d;
  const float grow = 0.25f * d;
  const float settle = std::max(0.02f, d - shrink - grow);

  TweenManager& tm = world().tweens();
  Sequence group = tm.NewSequence();
  group.Insert(0, tm.FromTo(
                        float(std::max(0, oldScore)), 0.0f,
                        [this](float v) { SetScoreDisplay(int(std::lround(v))); }, d)
                      .SetEase(Ease::OutQuad)
                      .SetTarget(this, Life()));
  if (main) group.Insert(0, BuildScoreScaleSequence(*main, scoreTextBaseScale, shrink, grow, settle));
  if (shadow) group.Insert(0, BuildScoreScaleSequence(*shadow, scoreShadowBaseScale, shrink, grow, settle));
  group.SetTarget(this, Life()).OnComplete([this] {
    SetScoreDisplay(0);
    RestoreScoreScales();
  });
  scoreResetTween = group;
  return oldScore > 0;
}

void EndlessScoreManager::NotifyWordPlaced() {
  if (wordsThisRun < std::numeric_limits<int>::max()) ++wordsThisRun;
}

void EndlessScoreManager::RestoreState(int score, bool didCelebrate, bool canCelebrate, int words) {
  currentScore = score;
  wordsThisRun = std::max(0, words);
  didCelebrateRecordThisRun = didCelebrate;
  canCelebrateRecordThisRun = canCelebrate;
  TrySetupUI();
  // What is shown now is the layout to grow from.
  hiscoreLayoutCaptured = false;
  CaptureHiscoreLayoutBaseline();
  RefreshTexts();
}

void RegisterEndlessScoreManager() {
  ComponentRegistry::Get().Register<EndlessScoreManager>("EndlessScoreManager");
}

}  // namespace qs::game
