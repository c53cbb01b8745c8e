#pragma once
// The world-space buttons of the endless menu, the end screen and the
// tutorial panel. Each has a collider; pressing dips its raised top (the
// press target) and plays the press sound, a click plays the release sound
// and runs the action after a short delay so the dip is seen. Whether a
// press counts depends on the interface state of EndlessWorldUiController.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace qs {
class Triangle;
}

namespace qs::game {

class EndlessMenuColorDotRef;

// The common rule of the menu's buttons: the menu is open and nothing covers it.
bool MenuPressCounts();

class EndlessMenuPressButton : public Component {
 public:
  static constexpr float DefaultPressDuration = 0.08f;

  float actionDelay = 0.2f;
  Ref<GameObject> topLook;
  float topLookPressOffsetY = 0.4f;
  float pressDuration = DefaultPressDuration;

  void ReadCommonFields(FieldReader& f);
  virtual bool CanPress() const = 0;
  GameObject* PressTarget() const { return pressTarget.get(); }
  Vec3 PressBaseLocalPosition() const { return pressBaseLocalPosition; }
  bool IsPointerHeld() const { return isPointerHeld; }
  bool HasPendingAction() const { return pendingActionTween.IsActive(); }
  virtual void ResetPressVisualStateImmediate();

  void Awake() override { Initialize(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown() override;
  void OnPointerExit() override;
  void OnPointerClick() override;

 protected:
  virtual void Initialize();
  virtual void PlayPress(bool down);
  virtual void PlayClickPress();
  virtual float EffectiveActionDelay() const;
  // The action runs at once instead of after the delay.
  virtual bool RunsAtOnce() const { return false; }
  virtual void RunAction() = 0;
  // Which objects may be the press target: descendants, or direct children only.
  virtual bool SearchesDescendantsForTarget() const { return true; }
  float Step() const;
  float Dip() const;

  Ref<GameObject> pressTarget;
  Vec3 pressBaseLocalPosition;
  bool initialized = false;
  bool isPointerHeld = false;
  Tween pendingActionTween;
};

enum class ButtonAction {
  None = 0,
  OpenUrl,
  OpenTutorial,
  PlayTutorial,
  CloseTutorial,
  ShowLeaderboard,
  Quit,
  Restart,
  ShowStatistics,
  ShowOptions
};

class EndlessMenuActionButton : public EndlessMenuPressButton {
 public:
  static constexpr const char* DefaultDeveloperUrl = "";  // none configured
  const char* TypeName() const override { return "EndlessMenuActionButton"; }
  void ReadFields(FieldReader& f);

  ButtonAction action = ButtonAction::None;
  std::string url = DefaultDeveloperUrl;
  float playButtonPressedScale = 0.88f, playButtonOvershootScale = 1.03f, playButtonFadeOutDuration = 0.1f;

  bool CanPress() const override;
  void ResetPressVisualStateImmediate() override;
  float EffectiveActionDelay() const override;
  const std::vector<Ref<Triangle>>& PlayTriangleShapes() const { return playTriangleShapes; }
  void OnEnable() override;

 protected:
  void Initialize() override;
  void PlayPress(bool down) override;
  void PlayClickPress() override;
  bool RunsAtOnce() const override;
  void RunAction() override;

 private:
  bool IsPlayButton() const { return action == ButtonAction::PlayTutorial; }
  void CachePlayTriangleShapes();
  void RestorePlayTriangles();
  Vec3 buttonBaseLocalScale{1, 1, 1};
  std::vector<Ref<Triangle>> playTriangleShapes;
  std::vector<Color> playTriangleBaseColors;
};

class EndlessMenuBackgroundColorButton : public EndlessMenuPressButton {
 public:
  const char* TypeName() const override { return "EndlessMenuBackgroundColorButton"; }
  void ReadFields(FieldReader& f);
  Ref<EndlessMenuColorDotRef> colorDot;

  Color PickedColor() const;
  bool IsNightModeTheme() const;
  void SetColorDot(EndlessMenuColorDotRef* dot);
  bool CanPress() const override;
  void OnEnable() override {}

 protected:
  void Initialize() override;
  bool RunsAtOnce() const override { return true; }
  void RunAction() override;
};

class BackToGameButton : public EndlessMenuPressButton {
 public:
  const char* TypeName() const override { return "BackToGameButton"; }
  bool CanPress() const override;
  void OnEnable() override {}

 protected:
  void RunAction() override;
};

class PlayAgainButton : public EndlessMenuPressButton {
 public:
  const char* TypeName() const override { return "PlayAgainButton"; }
  bool CanPress() const override;
  void OnEnable() override {}

 protected:
  void RunAction() override;
};

// Closes the menu, forgets the run and starts a new one through the board shrink.
class Restart : public EndlessMenuPressButton {
 public:
  const char* TypeName() const override { return "Restart"; }
  bool CanPress() const override;
  bool RestartInProgress() const { return restartInProgress; }
  void ExecuteRestart();

 protected:
  bool SearchesDescendantsForTarget() const override { return false; }
  void RunAction() override { ExecuteRestart(); }

 private:
  bool restartInProgress = false;
};

// Loads another scene of the build (the level mode's "Loader"); a build
// without it logs one line and the button does nothing.
class EndlessMenuSceneButton : public EndlessMenuPressButton {
 public:
  const char* TypeName() const override { return "EndlessMenuSceneButton"; }
  void ReadFields(FieldReader& f);
  std::string sceneName = "Loader";
  bool CanPress() const override;

 protected:
  void RunAction() override;

 private:
  bool missingReported_ = false;
};

void RegisterEndlessMenuButtons();

}  // namespace qs::game
