#pragma once
// Covers the screen between level scenes: a full-screen overlay in the
// camera's background colour fades in, a level counter (current number, a
// line, the total) ticks from one level to the next, the next scene loads
// while covered and the overlay fades out once it is there. The player's
// level navigation uses the same overlay: next and previous open it and tick
// the number, locked levels refuse the tick, and the chosen level loads once
// the ticks have stopped for a while. It also offers a plain fade-and-load.
// While it is busy (IsTransitioning) play input, card clicks and the level
// menu wait. One live instance, kept across scene loads.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/audio/SfxID.h"

namespace qs {
class Image;
class UiText;
class UiGraphic;
}  // namespace qs

namespace qs::game {

enum class FaderState : int32_t { Idle = 0, FadingIn = 1, Interactive = 2, FadingOut = 3 };
const char* ToString(FaderState s);

class ScreenOverlayFader : public Component {
 public:
  const char* TypeName() const override { return "ScreenOverlayFader"; }
  void ReadFields(FieldReader& f);
  static ScreenOverlayFader* Instance();

  // --- scene settings ---
  Ref<Image> overlaySprite;
  Ref<UiText> currentLevelText, totalLevelsText;
  Ref<UiText> currentLevelText_Shadow, totalLevelsText_Shadow;
  Ref<Image> separatorLine, separatorLine_Shadow;
  // Optional: a lock drawn beside the counter, shown when a level is refused.
  Ref<GameObject> lockIcon;
  float winTransitionDelay = 0.5f;
  float fadeInDuration = 0.5f;
  float fadeOutElementsDuration = 0.2f;
  float fadeOutSpriteDuration = 0.4f;
  float tickDelay = 0.6f;
  float tickAnimationSlideOffset = 50;
  float tickAnimationFadeOutDuration = 0.2f;
  float tickAnimationInDuration = 0.25f;
  SfxID tickSound = SfxID::ScoreTick;
  float levelSkipDebounceTime = 1.5f;
  float quickFadeInDuration = 0.1f;

  // --- queries ---
  bool IsTransitioning() const { return _currentState != FaderState::Idle; }
  FaderState State() const { return _currentState; }
  int CurrentDisplayLevel() const { return _currentDisplayLevel; }
  int TargetLevel() const { return _targetLevel; }
  int TotalLevels() const { return _totalLevels; }
  bool IsDebouncePending() const { return IsRunning(debounceRoutine_); }

  // --- transitions ---
  void StartWinTransition();
  void StartStandardTransitionToNextLevel();
  void StartTransition(int from, int to, int total, std::function<void()> midpoint);
  // Covers the screen and runs the action (a scene load). While the level
  // counter is up for the player's navigation it takes the place of the
  // chosen level (the screen is covered already); during any other
  // transition it is refused visibly (ShowRefusal) and the action never runs.
  // Returns whether the action will run.
  bool StartSimpleFadeAndLoad(std::function<void()> loadAction);
  // A press that cannot be served now: the cancel sound, the counter shakes
  // and the lock shows.
  void ShowRefusal();
  bool IsLockShown() const;
  void FadeOut(bool playSound);

  // --- level navigation ---
  void RequestNextLevelTick() { HandleRequest(true); }
  void RequestPreviousLevelTick() { HandleRequest(false); }
  bool IsTargetLevelAllowed(int target) const;
  void RefreshNavButtons();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleRequest(bool isNext);
  void InitializeInteractiveTransition(bool isNext);
  void HandleTickLogic(bool isNext);
  void UpdateNavButtonStates(int level);
  Routine DebounceAndLoad();
  Routine SceneFadeIn();

  // Element helpers.
  // A new sequence that fades the overlay and the counter (showing current
  // and total) in over duration.
  Sequence CoverWithCounter(int current, int total, float duration);
  void HideAllElementsImmediately();
  void InsertElementFades(Sequence& seq, float at, float duration, bool in);
  void InsertOverlayFade(Sequence& seq, float at, float alpha, float duration);
  // Appends the tick of the current-level number to `to` at `at`; returns its length.
  float InsertTickAnimation(Sequence& seq, float at, int to);
  void SetTextAndShadows(UiText* text, UiText* shadow, int number);
  void SetOverlayToCamera(float alpha);
  void RecordTextPositions();
  void StopSequence(bool complete);

  FaderState _currentState = FaderState::Idle;
  Sequence _transitionSequence;
  int _currentDisplayLevel = 0, _targetLevel = 0, _totalLevels = 0;
  RoutineHandle debounceRoutine_;
  float _currentTextShadowAlpha = 1, _totalTextShadowAlpha = 1, _separatorShadowAlpha = 1;
  Vec2 _tickAnimationStartPosition{}, _tickAnimationShadowStartPosition{};
  bool ready_ = false;
  bool tickedSinceOpen_ = false;
  bool navigating_ = false;  // the counter is up for the player's navigation
  Tween refusalShake_;
  Sequence lockFade_;
  int sceneLoadedToken_ = 0;
};

}  // namespace qs::game
