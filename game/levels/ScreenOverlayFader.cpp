#include "game/levels/ScreenOverlayFader.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/audio/SoundManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UIManager.h"

namespace qs::game {

const char* ToString(FaderState s) {
  switch (s) {
    case FaderState::Idle:
      return "Idle";
    case FaderState::FadingIn:
      return "FadingIn";
    case FaderState::Interactive:
      return "Interactive";
    case FaderState::FadingOut:
      return "FadingOut";
  }
  return "?";
}

namespace {

RectTransform* RectOf(UiGraphic* g) { return g ? g->gameObject().GetComponent<RectTransform>() : nullptr; }

Tween MoveAnchored(TweenManager& tm, RectTransform& rt, Vec2 to, float duration) {
  RectTransform* r = &rt;
  return tm.To([r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; }, to, duration)
      .SetTarget(r, r->Life());
}

}  // namespace

ScreenOverlayFader* ScreenOverlayFader::Instance() { return SingleInstance<ScreenOverlayFader>::Get(); }

void ScreenOverlayFader::ReadFields(FieldReader& f) {
  f.ComponentRef("overlaySprite", overlaySprite);
  f.ComponentRef("currentLevelText", currentLevelText);
  f.ComponentRef("totalLevelsText", totalLevelsText);
  f.ComponentRef("currentLevelText_Shadow", currentLevelText_Shadow);
  f.ComponentRef("totalLevelsText_Shadow", totalLevelsText_Shadow);
  f.ComponentRef("separatorLine", separatorLine);
  f.ComponentRef("separatorLine_Shadow", separatorLine_Shadow);
  f.ObjectRef("lockIcon", lockIcon);
  f("winTransitionDelay", winTransitionDelay)("fadeInDuration", fadeInDuration)(
      "fadeOutElementsDuration", fadeOutElementsDuration)("fadeOutSpriteDuration", fadeOutSpriteDuration);
  f("tickDelay", tickDelay)("tickAnimationSlideOffset", tickAnimationSlideOffset)(
      "tickAnimationFadeOutDuration", tickAnimationFadeOutDuration)("tickAnimationInDuration",
                                                                    tickAnimationInDuration);
  f("tickSound", tickSound)("levelSkipDebounceTime", levelSkipDebounceTime)("quickFadeInDuration",
                                                                            quickFadeInDuration);
}

// --- lifecycle ---

void ScreenOverlayFader::Awake() {
  if (!SingleInstance<ScreenOverlayFader>::ClaimOrDestroyObject(*this)) return;
  world().DontDestroyOnLoad(&gameObject());
  if (!overlaySprite || !currentLevelText || !totalLevelsText || !separatorLine) {
    Log::Error("Nie wszystkie GŁÓWNE referencje w ScreenOverlayFader są podpięte!");
    return;
  }
  ready_ = true;
  if (UiText* s = currentLevelText_Shadow.get()) _currentTextShadowAlpha = s->GetColor().a;
  if (UiText* s = totalLevelsText_Shadow.get()) _totalTextShadowAlpha = s->GetColor().a;
  if (Image* s = separatorLine_Shadow.get()) _separatorShadowAlpha = s->GetColor().a;
  HideAllElementsImmediately();
  if (Image* o = overlaySprite.get()) o->SetColor(o->GetColor().WithAlpha(0));
  if (GameObject* lock = lockIcon.get())
    for (Image* img : lock->GetComponentsInChildren<Image>(true)) img->SetColor(img->GetColor().WithAlpha(0));
}

void ScreenOverlayFader::Start() {
  if (Instance() != this) return;
  // The first scene opens covered and fades in, without the start sound.
  _currentState = FaderState::FadingOut;
  SetOverlayToCamera(1);
  FadeOut(false);
}

void ScreenOverlayFader::OnEnable() {
  if (Instance() != this || sceneLoadedToken_) return;
  sceneLoadedToken_ = world().OnSceneLoaded([this](const std::string&) {
    if (_currentState == FaderState::FadingOut) StartRoutine(SceneFadeIn());
  });
}

void ScreenOverlayFader::OnDisable() {
  if (!sceneLoadedToken_) return;
  world().RemoveSceneCallback(sceneLoadedToken_);
  sceneLoadedToken_ = 0;
}

void ScreenOverlayFader::OnDestroy() {
  StopSequence(false);
  SingleInstance<ScreenOverlayFader>::Release(*this);
}

Routine ScreenOverlayFader::SceneFadeIn() {
  co_await EndOfFrame{};
  // The overlay takes the new scene's background colour while it uncovers it.
  if (Image* o = overlaySprite.get()) {
    if (Camera* cam = world().MainCamera()) {
      const Color target = cam->backgroundColor;
      Image* img = o;
      world()
          .tweens()
          .To([img] { return img->GetColor(); },
              [img](Color c) {
                img->SetColor({c.r, c.g, c.b, img->GetColor().a});
              },
              target.WithAlpha(o->GetColor().a), fadeOutSpriteDuration)
          .SetTarget(img, img->Life());
    }
  }
  FadeOut(true);
}

// --- element helpers ---

void ScreenOverlayFader::HideAllElementsImmediately() {
  for (UiGraphic* g : std::initializer_list<UiGraphic*>{
           currentLevelText.get(), totalLevelsText.get(), currentLevelText_Shadow.get(),
           totalLevelsText_Shadow.get(), separatorLine.get(), separatorLine_Shadow.get()})
    if (g) g->SetColor(g->GetColor().WithAlpha(0));
}

void ScreenOverlayFader::InsertElementFades(Sequence& seq, float at, float duration, bool in) {
  TweenManager& tm = world().tweens();
  auto add = [&](UiGraphic* g, float alpha) {
    if (g) seq.Insert(at, tween::Fade(tm, *g, in ? alpha : 0.0f, duration));
  };
  add(currentLevelText.get(), 1);
  add(totalLevelsText.get(), 1);
  add(separatorLine.get(), 1);
  // Shadows come back to their own authored alpha, not to full opacity.
  add(currentLevelText_Shadow.get(), _currentTextShadowAlpha);
  add(totalLevelsText_Shadow.get(), _totalTextShadowAlpha);
  add(separatorLine_Shadow.get(), _separatorShadowAlpha);
}

void ScreenOverlayFader::InsertOverlayFade(Sequence& seq, float at, float alpha, float duration) {
  if (Image* o = overlaySprite.get()) seq.Insert(at, tween::Fade(world().tweens(), *o, alpha, duration));
}

void ScreenOverlayFader::SetTextAndShadows(UiText* text, UiText* shadow, int number) {
  if (text) text->SetText(std::to_string(number));
  if (shadow) shadow->SetText(std::to_string(number));
}

void ScreenOverlayFader::SetOverlayToCamera(float alpha) {
  Image* o = overlaySprite.get();
  if (!o) return;
  Camera* cam = world().MainCamera();
  o->SetColor((cam ? cam->backgroundColor : o->GetColor()).WithAlpha(alpha));
}

void ScreenOverlayFader::RecordTextPositions() {
  if (RectTransform* r = RectOf(currentLevelText.get())) _tickAnimationStartPosition = r->anchoredPosition;
  if (RectTransform* r = RectOf(currentLevelText_Shadow.get()))
    _tickAnimationShadowStartPosition = r->anchoredPosition;
}

void ScreenOverlayFader::StopSequence(bool complete) {
  if (_transitionSequence.IsActive()) _transitionSequence.Kill(complete);
  _transitionSequence = {};
}

float ScreenOverlayFader::InsertTickAnimation(Sequence& seq, float at, int to) {
  UiText* text = currentLevelText.get();
  if (!text) return 0;
  TweenManager& tm = world().tweens();
  UiText* shadow = currentLevelText_Shadow.get();
  RectTransform* textRect = RectOf(text);
  RectTransform* shadowRect = RectOf(shadow);
  const SfxID sound = tickSound;
  seq.InsertCallback(at, [sound] { SoundManager::Play(sound); });
  const Vec2 down{0, -tickAnimationSlideOffset}, up{0, tickAnimationSlideOffset};
  const float out = tickAnimationFadeOutDuration, in = tickAnimationInDuration;
  if (textRect)
    seq.Insert(at,
               MoveAnchored(tm, *textRect, _tickAnimationStartPosition + down, out).SetEase(Ease::InCubic));
  seq.Insert(at, tween::Fade(tm, *text, 0.0f, out));
  if (shadow) {
    if (shadowRect)
      seq.Insert(at, MoveAnchored(tm, *shadowRect, _tickAnimationShadowStartPosition + down, out)
                         .SetEase(Ease::InCubic));
    seq.Insert(at, tween::Fade(tm, *shadow, 0.0f, out));
  }
  // The new number comes in from above.
  Ref<UiText> textRef = currentLevelText, shadowRef = currentLevelText_Shadow;
  const Vec2 textStart = _tickAnimationStartPosition, shadowStart = _tickAnimationShadowStartPosition;
  seq.InsertCallback(at + out, [textRef, shadowRef, to, up, textStart, shadowStart] {
    for (const Ref<UiText>* r : {&textRef, &shadowRef}) {
      UiText* t = r->get();
      if (!t) continue;
      t->SetText(std::to_string(to));
      if (RectTransform* rt = RectOf(t))
        rt->anchoredPosition = (r == &textRef ? textStart : shadowStart) + up;
    }
  });
  if (textRect) seq.Insert(at + out, MoveAnchored(tm, *textRect, textStart, in).SetEase(Ease::OutCubic));
  seq.Insert(at + out, tween::Fade(tm, *text, 1.0f, in));
  if (shadow) {
    if (shadowRect)
      seq.Insert(at + out, MoveAnchored(tm, *shadowRect, shadowStart, in).SetEase(Ease::OutCubic));
    seq.Insert(at + out, tween::Fade(tm, *shadow, _currentTextShadowAlpha, in));
  }
  return out + in;
}

Sequence ScreenOverlayFader::CoverWithCounter(int current, int total, float duration) {
  SetOverlayToCamera(0);
  SetTextAndShadows(currentLevelText.get(), currentLevelText_Shadow.get(), current);
  SetTextAndShadows(totalLevelsText.get(), totalLevelsText_Shadow.get(), total);
  HideAllElementsImmediately();
  RecordTextPositions();
  Sequence seq = world().tweens().NewSequence().SetTarget(this, Life());
  InsertOverlayFade(seq, 0, 1, duration);
  InsertElementFades(seq, 0, duration, true);
  return seq;
}

// --- transitions ---

void ScreenOverlayFader::FadeOut(bool playSound) {
  StopSequence(true);
  _currentState = FaderState::FadingOut;
  Sequence seq = world().tweens().NewSequence().SetTarget(this, Life());
  InsertElementFades(seq, 0, fadeOutElementsDuration, false);
  InsertOverlayFade(seq, fadeOutElementsDuration, 0, fadeOutSpriteDuration);
  seq.InsertCallback(fadeOutElementsDuration + fadeOutSpriteDuration,
                     [this] { _currentState = FaderState::Idle; });
  _transitionSequence = seq;
  if (playSound) SoundManager::Play(SfxID::StartGame);
}

void ScreenOverlayFader::StartWinTransition() {
  if (_currentState != FaderState::Idle) return;
  Ref<ScreenOverlayFader> self = RefTo<ScreenOverlayFader>();
  world()
      .tweens()
      .NewSequence()
      .SetTarget(this, Life())
      .AppendInterval(winTransitionDelay)
      .AppendCallback([self] {
        if (ScreenOverlayFader* f = self.get()) f->StartStandardTransitionToNextLevel();
      });
}

void ScreenOverlayFader::StartStandardTransitionToNextLevel() {
  LevelManager* lm = LevelManager::Instance();
  if (_currentState != FaderState::Idle || !lm) return;
  const int from = lm->CurrentLevelNumber();
  const int total = lm->TotalLevelCount();
  if (total <= 0) return;
  // The counter ticks to the level that will load: level 1 after the last
  // one, or the first locked level while some are.
  const int to = lm->NextLevelNumber();
  StartTransition(from, to, total, [] {
    if (LevelManager* m = LevelManager::Instance()) m->LoadNextLevel();
  });
}

void ScreenOverlayFader::StartTransition(int from, int to, int total, std::function<void()> midpoint) {
  StopSequence(true);
  _currentState = FaderState::FadingIn;
  Sequence seq = CoverWithCounter(from, total, fadeInDuration);
  const float tickAt = fadeInDuration + tickDelay;
  const float tickLength = InsertTickAnimation(seq, tickAt, to);
  seq.InsertCallback(tickAt + tickLength + 0.2f, [this, midpoint = std::move(midpoint)] {
    _currentState = FaderState::FadingOut;
    if (midpoint) midpoint();
  });
  _transitionSequence = seq;
}

bool ScreenOverlayFader::StartSimpleFadeAndLoad(std::function<void()> loadAction) {
  if (navigating_ && (_currentState == FaderState::Interactive || _currentState == FaderState::FadingIn)) {
    // The counter is up for the level menu: this press wins over the level
    // being picked. The screen is (nearly) covered already; the counter goes.
    StopRoutine(debounceRoutine_);
    debounceRoutine_ = {};
    StopSequence(false);
    navigating_ = false;
    _currentState = FaderState::FadingIn;
    Sequence seq = world().tweens().NewSequence().SetTarget(this, Life());
    InsertOverlayFade(seq, 0, 1, quickFadeInDuration);
    InsertElementFades(seq, 0, fadeOutElementsDuration, false);
    seq.InsertCallback(std::max(quickFadeInDuration, fadeOutElementsDuration),
                       [this, action = std::move(loadAction)] {
                         _currentState = FaderState::FadingOut;
                         if (UIManager* ui = UIManager::Instance()) ui->CloseMenu();
                         if (action) action();
                       });
    _transitionSequence = seq;
    return true;
  }
  if (_currentState != FaderState::Idle) {
    ShowRefusal();
    return false;
  }
  StopSequence(true);
  _currentState = FaderState::FadingIn;
  SetOverlayToCamera(0);
  Sequence seq = world().tweens().NewSequence().SetTarget(this, Life());
  InsertOverlayFade(seq, 0, 1, fadeInDuration);
  seq.InsertCallback(fadeInDuration, [this, action = std::move(loadAction)] {
    _currentState = FaderState::FadingOut;
    if (action) action();
  });
  _transitionSequence = seq;
  return true;
}

void ScreenOverlayFader::ShowRefusal() {
  SoundManager::Play(SfxID::LetterPreviewCancel);
  if (UiText* text = currentLevelText.get())
    if (RectTransform* r = RectOf(text)) {
      // A shake always ends where it began: the old one finishes first.
      refusalShake_.Kill(true);
      RectTransform* rt = r;
      refusalShake_ = world()
                          .tweens()
                          .Shake(
                              [rt] {
                                return Vec3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
                              },
                              [rt](Vec3 v) {
                                rt->anchoredPosition = {v.x, v.y};
                              },
                              0.35f, Vec3{tickAnimationSlideOffset * 0.5f, 0, 0}, 24, 0)
                          .SetTarget(rt, rt->Life());
    }
  GameObject* lock = lockIcon.get();
  if (!lock) return;
  lockFade_.Kill(false);
  TweenManager& tm = world().tweens();
  Sequence seq = tm.NewSequence().SetTarget(lock, lock->Life());
  for (Image* img : lock->GetComponentsInChildren<Image>(true)) {
    seq.Insert(0, tween::Fade(tm, *img, 1.0f, 0.1f));
    seq.Insert(0.9f, tween::Fade(tm, *img, 0.0f, 0.25f));
  }
  lockFade_ = seq;
}

bool ScreenOverlayFader::IsLockShown() const {
  GameObject* lock = lockIcon.get();
  if (!lock) return false;
  for (Image* img : lock->GetComponentsInChildren<Image>(true))
    if (img->GetColor().a > 0.5f) return true;
  return false;
}

// --- level navigation ---

void ScreenOverlayFader::HandleRequest(bool isNext) {
  switch (_currentState) {
    case FaderState::Idle:
      InitializeInteractiveTransition(isNext);
      break;
    case FaderState::FadingIn:
    case FaderState::FadingOut:
      Log::Info("Fader jest w trakcie animacji, ignoruję kliknięcie.");
      // Not lost without a sign: the player sees the press refused.
      if (!navigating_) ShowRefusal();
      break;
    case FaderState::Interactive:
      HandleTickLogic(isNext);
      break;
  }
}

void ScreenOverlayFader::InitializeInteractiveTransition(bool isNext) {
  StopSequence(true);
  _currentState = FaderState::FadingIn;
  LevelManager* lm = LevelManager::Instance();
  if (!lm) {
    _currentState = FaderState::Idle;
    return;
  }
  _currentDisplayLevel = _targetLevel = lm->CurrentLevelNumber();
  tickedSinceOpen_ = false;
  navigating_ = true;
  _totalLevels = lm->TotalLevelCount();
  Sequence seq = CoverWithCounter(_currentDisplayLevel, _totalLevels, quickFadeInDuration);
  // The click that opened the overlay also counts as the first tick.
  seq.InsertCallback(quickFadeInDuration, [this, isNext] {
    _currentState = FaderState::Interactive;
    HandleTickLogic(isNext);
  });
  _transitionSequence = seq;
}

bool ScreenOverlayFader::IsTargetLevelAllowed(int target) const {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return false;
  if (!lm->IsProgressionLockingEnabled()) return true;
  const int count = lm->TotalLevelCount();
  // Stepping past either end wraps around, which needs every level unlocked.
  const int t = (target <= 0 || target > count) ? count : target;
  return lm->HighestLevelUnlocked() >= t;
}

void ScreenOverlayFader::HandleTickLogic(bool isNext) {
  if (!LevelManager::Instance()) return;
  const int a = _targetLevel + (isNext ? 1 : -1);
  if (!IsTargetLevelAllowed(a)) {
    ShowRefusal();
    // A refusal as the very first tick would leave the overlay up with no
    // level chosen (on a fresh install both directions are refused): it
    // uncovers the level again once the player has stopped clicking.
    if (!tickedSinceOpen_) {
      StopRoutine(debounceRoutine_);
      debounceRoutine_ = StartRoutine(DebounceAndLoad());
    }
    return;
  }
  _targetLevel = a > _totalLevels ? 1 : (a <= 0 ? _totalLevels : a);
  if (_targetLevel == _currentDisplayLevel) return;
  StopSequence(false);
  refusalShake_.Kill(true);
  tickedSinceOpen_ = true;
  Sequence seq = world().tweens().NewSequence().SetTarget(this, Life());
  InsertTickAnimation(seq, 0, _targetLevel);
  _transitionSequence = seq;
  _currentDisplayLevel = _targetLevel;
  StopRoutine(debounceRoutine_);
  debounceRoutine_ = StartRoutine(DebounceAndLoad());
  UpdateNavButtonStates(_targetLevel);
}

Routine ScreenOverlayFader::DebounceAndLoad() {
  co_await Seconds{levelSkipDebounceTime};
  debounceRoutine_ = {};
  navigating_ = false;
  LevelManager* current = LevelManager::Instance();
  // Back on the level that is loaded (> then <): it is kept as it is, board
  // and all, rather than loaded again from scratch.
  if (!tickedSinceOpen_ || (current && _targetLevel == current->CurrentLevelNumber())) {
    // Nothing (else) was chosen: back to the level as it is, nothing reloaded.
    if (UIManager* ui = UIManager::Instance()) ui->CloseMenu();
    FadeOut(false);
    co_return;
  }
  _currentState = FaderState::FadingOut;
  if (UIManager* ui = UIManager::Instance()) ui->CloseMenu();
  if (LevelManager* lm = LevelManager::Instance()) lm->LoadSpecificLevel(_targetLevel);
}

void ScreenOverlayFader::UpdateNavButtonStates(int level) {
  if (UIManager* ui = UIManager::Instance())
    ui->UpdateNavigationButtons(IsTargetLevelAllowed(level + 1), IsTargetLevelAllowed(level - 1));
}

void ScreenOverlayFader::RefreshNavButtons() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  if (_currentState != FaderState::Interactive) _targetLevel = lm->CurrentLevelNumber();
  UpdateNavButtonStates(_targetLevel);
}

}  // namespace qs::game
