#pragma once
// The menu's sound and music switches: a world button whose icon slides and
// whose slider line grows or shrinks with the state. A click counts only when
// released within 24 pixels of where it went down; the setting changes one
// frame after the click, so the animation starts before any audio work.

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace qs {
class Line;
class RoundedRect;
}  // namespace qs

namespace qs::game {

class EndlessMenuAudioToggleButton : public Component {
 public:
  // Sound and music, and the options for every player.
  enum class ToggleType { Sound = 0, Music = 1, HighContrast = 2, ReducedMotion = 3, LargerText = 4 };
  static constexpr float DefaultPressDuration = 0.08f;
  static constexpr float ClickReleaseMaxDistancePixels = 24;

  const char* TypeName() const override { return "EndlessMenuAudioToggleButton"; }
  void ReadFields(FieldReader& f);

  ToggleType toggleType = ToggleType::Sound;
  float iconOffsetWhenOffX = -1;
  float sliderEndXWhenOn = 1, sliderEndXWhenOff = 0.1f;
  float toggleTweenDuration = 0.14f;
  Ref<GameObject> topLook;
  float topLookPressOffsetY = 0.4f;
  float pressDuration = DefaultPressDuration;
  Ref<RoundedRect> topLookFlash;
  Color topLookFlashColor = Color::White();

  void Configure(ToggleType type);
  bool IsEnabledBySettings() const;
  void ApplyStateImmediate(bool enabled);
  bool PressCounts() const;
  bool HasQueuedChange() const { return IsRunning(pendingToggleRoutine); }
  GameObject* Icon() const { return iconTransform.get(); }
  Line* Slider() const { return sliderLine.get(); }
  Vec3 IconBaseLocalPosition() const { return iconBaseLocalPosition; }

  void Awake() override { EnsureInitialized(); }
  void Start() override { ApplyStateImmediate(IsEnabledBySettings()); }
  void OnDisable() override;
  void OnPointerDown() override;
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnPointerUp() override;

 private:
  void EnsureInitialized();
  void HandleToggleClick();
  void AnimateState(bool target);
  void QueueToggleState(bool target);
  void ApplyToggleState(bool target);
  Routine ApplyNextFrame(bool target);
  void PlayPress(bool down);
  void SetTopLookFlashHeld(bool held);

  Ref<GameObject> iconTransform;
  Vec3 iconBaseLocalPosition;
  Ref<Line> sliderLine;
  Vec2 sliderBaseEnd;
  Ref<GameObject> pressTarget;
  Vec3 pressBaseLocalPosition;
  Ref<RoundedRect> flashShape_;
  bool isPointerHeld = false;
  bool pressStarted = false;
  Vec2 pointerDownScreenPosition;
  Color topLookFlashBaseColor;
  bool hasTopLookFlashBaseColor = false;
  bool isTopLookFlashHeld = false;
  RoutineHandle pendingToggleRoutine;
  bool initialized = false;
};

void RegisterEndlessMenuAudioToggleButton();

}  // namespace qs::game
