#pragma once
// A second, screen-based form of the endless menu: a panel of buttons that
// slides in from above while the gameplay camera rises a little, and a
// game-over overlay with score labels. It finds every part by name under its
// own object, so one component fits differently built menus. It can live in
// a scene of its own; a preview camera stands in while the gameplay scene is
// not loaded.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace qs {
class Button;
class Camera;
class RectTransform;
class TextLabel;
class UiText;
}  // namespace qs

namespace qs::game {

class EndlessMenuOverlay : public Component {
 public:
  static constexpr const char* DefaultDeveloperUrl = "";  // none configured
  const char* TypeName() const override { return "EndlessMenuOverlay"; }
  static EndlessMenuOverlay* Instance();
  void ReadFields(FieldReader& f);

  std::string gameplaySceneName = "Endless_new";
  std::string developerUrl = DefaultDeveloperUrl;
  Ref<Camera> previewCamera;
  float menuAnimationDuration = 0.35f;
  Ease menuAnimationEase = Ease::OutCubic;
  float gameplaySlideOffsetY = 2.3f;
  float worldMenuSlideDistance = 22;
  float uiTopExtraPixels = 120;

  Ref<GameObject> menuSlideRoot, gameOverRoot;
  Ref<Button> toggleButton, backButton, soundButton, musicButton, infoButton, playAgainButton,
      highScoresButton;
  Ref<TextLabel> scoreText, highScoreText;
  Ref<UiText> scoreTextLegacy, highScoreTextLegacy;

  bool IsUiReady() const { return bool(menuSlideRoot); }
  bool IsGameOverVisible() const;
  float MenuAnimationDuration() const { return menuAnimationDuration; }
  bool IsAnimating() const { return isAnimatingMenu; }
  bool IsMenuOpen() const { return isMenuOpen; }
  bool MenuUsesRectTransform() const { return menuUsesRectTransform; }
  Vec2 MenuRectOnScreenPos() const { return menuRectOnScreenPos; }
  Vec2 MenuRectOffScreenPos() const { return menuRectOffScreenPos; }
  Vec3 MenuWorldOnScreenPos() const { return menuWorldOnScreenPos; }
  Vec3 MenuWorldOffScreenPos() const { return menuWorldOffScreenPos; }
  Camera* GameplayCamera() const;

  void EnsureRuntimeInitialized();
  void ToggleMenu();
  void ToggleMenuFromExternalButton();
  void OpenMenu();
  void CloseMenu();
  void RequestClose();
  void ForceCloseMenuImmediate();
  void ShowGameOver(int finalScore, int highScore);
  void UpdateScoreTexts(int finalScore, int highScore);
  void OnSoundPressed();
  void OnMusicPressed();
  void OnInfoPressed();
  void OnPlayAgainPressed();
  void OnHighScoresPressed();
  void OnAnySceneLoaded();
  void OnAnySceneUnloaded();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override { EnsureRuntimeInitialized(); }
  void OnDestroy() override;

 private:
  void ResolveParts();
  void FindGameplayCamera();
  void ComputeMenuPositions();
  void WireButtons();
  void RefreshPreviewCamera();
  void ForceClosedInitialState();
  void SetMenuVisibleImmediate(bool visible);
  void ResetGameplayCameraImmediate();
  void SetToggleInteractable(bool on);
  void CloseMenuCore();
  Sequence SlidePanelAndCamera(bool open);

  Ref<RectTransform> menuRect;
  bool menuUsesRectTransform = false;
  bool positionsCaptured_ = false;
  Vec2 menuRectOnScreenPos, menuRectOffScreenPos;
  Vec3 menuWorldOnScreenPos, menuWorldOffScreenPos;
  Ref<Camera> gameplayCamera;
  Vec3 gameplayCameraBasePos;
  bool isRuntimeInitialized = false, isMenuOpen = false, isAnimatingMenu = false, isGameOverVisible = false;
  int loadedToken_ = 0, unloadedToken_ = 0;
};

void RegisterEndlessMenuOverlay();

}  // namespace qs::game
