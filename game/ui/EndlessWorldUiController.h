#pragma once
// The endless mode's interface, built in the world: the menu area above the
// board that the camera slides up to, the end screen that drops in when a run
// is lost, the heads-up score layering, colour themes with night mode and
// the clicks on menu objects without a button component of their own. It
// sits on the end screen's root object; one live instance per scene.
//   EndlessWorldUiController.cpp           creation, references, the menu and its toggle
//   EndlessWorldUiController_EndScreen.cpp the end screen and play again
//   EndlessWorldUiController_Themes.cpp    background themes and night mode
//   EndlessWorldUiController_Legacy.cpp    legacy menu buttons clicked by ray
//   EndlessWorldUiController_Tutorial.cpp  the tutorial panel and its video

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/video/VideoClip.h"
#include "game/services/LeaderboardConfigEntry.h"

namespace qs {
class Camera;
class Button;
class Image;
class PointerDownTrigger;
class RoundedRect;
class Sprite;
class TextLabel;
class Drawable;
class RenderTexture;
class VideoPlayer;
}  // namespace qs

namespace qs::game {

class EndlessMenuAudioToggleButton;
class EndlessMenuBackgroundColorButton;
class EndlessMenuColorDotRef;

class EndlessWorldUiController : public Component {
 public:
  static constexpr const char* DefaultBackgroundColorPrefsKey = "Endless_BackgroundColor";
  static constexpr float EndScreenOutSoundDelay = 0.15f;
  static constexpr const char* PrefsRKeySuffix = "_R";
  static constexpr const char* PrefsGKeySuffix = "_G";
  static constexpr const char* PrefsBKeySuffix = "_B";
  static constexpr const char* PrefsAKeySuffix = "_A";
  static constexpr const char* PrefsNightModeSuffix = "_NIGHT";
  static constexpr const char* DefaultDeveloperUrl = "";  // none configured

  enum class LegacyMenuButtonKind { BackgroundColor = 0, HighScores = 1, Link = 2, Fullscreen = 3, Quit = 4 };
  struct LegacyMenuButton {
    Ref<GameObject> Root;
    Ref<GameObject> TopLook;
    Vec3 TopLookBaseLocalPosition;
    LegacyMenuButtonKind Kind = LegacyMenuButtonKind::BackgroundColor;
    Ref<EndlessMenuColorDotRef> ColorDot;
    bool IsNightModeTheme = false;
  };

  const char* TypeName() const override { return "EndlessWorldUiController"; }
  static EndlessWorldUiController* Instance();
  void ReadFields(FieldReader& f);

  // --- camera, menu and services ---
  float cameraMoveDuration = 0.35f;
  float menuCameraExtraOffsetY = 0;
  bool centerMenuCameraUsingMenuBounds = false;
  std::vector<LeaderboardConfigEntry> leaderboardConfigEntries{LeaderboardConfigEntry{}};
  Ref<EndlessMenuAudioToggleButton> soundToggleButton, musicToggleButton;
  std::string developerUrl = DefaultDeveloperUrl;
  float legacyTopLookPressOffsetY = 0.4f;
  float legacyTopLookPressDuration = 0.08f;
  // --- end screen ---
  float endScreenMoveDuration = 0.42f, endScreenShowDelay = 0.3f, endScreenHiderFadeDuration = 0.22f,
        endScreenHiddenOffsetY = 16, playAgainShrinkDuration = 0.28f;
  std::string endGameScoreStatusDefaultText = "Score:";
  std::string endGameScoreStatusNewRecordText = "New high score!";
  float endGameScoreStatusSwayAngle = 6, endGameScoreStatusSwayDuration = 0.7f;
  float bottomPartShowOffsetY = 0.24f, bottomPartHideOffsetY = 0.16f, bottomPartSpringDuration = 0.11f;
  // --- themes ---
  std::string backgroundColorPrefsKey = DefaultBackgroundColorPrefsKey;
  int nightModeHiderSortingOrder = 5000;
  Color nightModeToggleImageCopyColor{0.8509804f, 0.8509804f, 0.8509804f, 1};
  std::vector<Ref<EndlessMenuBackgroundColorButton>> backgroundColorButtons;
  // --- tutorial panel ---
  float tutorialPanelMoveDuration = 0.22f, tutorialHiddenOffsetY = 16, tutorialHiderFadeDuration = 0.22f,
        tutorialPlaybackStartTimeout = 1.5f;
  int tutorialForegroundSortingOrder = 40;
  float tutorialVideoSizeMultiplier = 1;
  std::string tutorialVideoFileName = "tutorial.mp4";
  std::string tutorialClipResourcePath = "tutorial";

  // --- state read by the buttons and the command line ---
  bool IsMenuOpen() const { return isMenuOpen; }
  bool IsGameOverVisible() const { return isGameOverVisible; }
  bool IsTutorialVisible() const { return isTutorialVisible; }
  bool IsNightModeEnabled() const { return isNightModeEnabled; }
  Camera* GameplayCamera() const;
  Button* ToggleButton() const;
  GameObject* MenuRoot() const { return menuRoot.get(); }
  GameObject* EndScreenRoot() const { return &gameObject(); }
  GameObject* NightModeHiderObject() const { return nightModeHider.get(); }
  const std::vector<Ref<EndlessMenuBackgroundColorButton>>& BackgroundColorButtons() const {
    return backgroundColorButtons;
  }
  const std::vector<LegacyMenuButton>& LegacyMenuButtons() const { return legacyMenuButtons; }
  const std::vector<Ref<Image>>& ToggleButtonImageCopies() const { return toggleButtonImageCopies; }
  TextLabel* EndGameScoreText() const;
  TextLabel* EndGameScoreShadowText() const;
  TextLabel* EndGameScoreStatusText() const;
  TextLabel* EndGameScoreStatusShadowText() const;
  Vec3 CameraGamePosition() const { return cameraGamePosition; }
  Vec3 CameraMenuPosition() const { return cameraMenuPosition; }
  // The camera's place over the board changed (the window's shape did): what
  // is placed after it follows, and a camera resting there moves there.
  void MoveCameraGamePosition(Vec3 game);
  Vec3 EndScreenEditPosition() const { return endScreenEditPosition; }
  Vec3 EndScreenShownPosition() const { return endScreenShownPosition; }
  // The theme applied last (by a pick or from the settings), if any.
  bool HasAppliedTheme() const { return hasAppliedTheme_; }
  Color AppliedThemeColor() const { return appliedThemeColor_; }
  // Row index of the theme button whose theme is applied, -1 for none.
  int PickedThemeIndex() const;
  // The ring drawn around the picked theme button (a child of that name).
  static constexpr const char* PickedThemeMarkName = "PickedMark";
  float pickedThemeMarkRadius = 0.52f;
  Color pickedThemeMarkColor{1.0f, 0.902f, 0.42f, 1};

  // --- entry points ---
  void ShowGameOver(int finalScore);
  void HandlePlayAgainPressed();
  void HandleBackPressed();
  // Escape or the system back key: leaves the tutorial, else opens or closes the menu.
  void HandleBackKey();
  void HandleTutorialOpenPressed();
  void HandleTutorialPlayPressed();
  void HandleTutorialExitPressed();
  void SetTutorialVideoSizeMultiplier(float multiplier);
  // The address of the tutorial video file in the read-only data folder.
  std::string BuildTutorialVideoUrl() const;
  // The address rules: `folder` is the read-only data folder, `webBuild` keeps any path as it is.
  static std::string BuildTutorialVideoUrl(std::string_view fileName, std::string_view folder, bool webBuild);
  void OnTutorialVideoPrepared(VideoPlayer& source);
  void OnTutorialVideoStarted(VideoPlayer& source);
  void OnTutorialVideoFrameReady(VideoPlayer& source, int64_t frameIdx);
  void OnTutorialVideoError(VideoPlayer& source, const std::string& message);
  // The panel's parts, for the command line and tests.
  GameObject* TutorialRoot() const { return tutorialRoot.get(); }
  GameObject* TutorialPlayButton() const { return tutorialPlayButton.get(); }
  GameObject* TutorialHiderRoot() const { return tutorialHiderRoot.get(); }
  VideoPlayer* TutorialVideoPlayer() const;
  Sprite* TutorialVideoOutputRenderer() const;
  RenderTexture* TutorialVideoRenderTexture() const { return tutorialVideoRenderTexture.get(); }
  // The reason of the last failed start ("" after a good one).
  const std::string& TutorialVideoError() const { return tutorialVideoError_; }
  Vec3 TutorialShownPosition() const { return tutorialShownPosition; }
  Vec3 TutorialHiddenPosition() const { return tutorialHiddenPosition; }
  void HandleBackgroundColorPicked(Color color, bool isNightModeTheme);
  void ApplyBackgroundTheme(Color color, bool isNightModeTheme);
  static void RestartSceneAfterBoardShrink(float shrinkDuration);
  void OnTogglePressed();
  void OnToggleButtonPointerDown();
  void OpenMenu();
  void CloseMenu();
  void CloseMenuImmediate();

  // --- themes ---
  void ApplySavedBackgroundColorIfAny();
  bool TryLoadSavedBackgroundTheme(Color& color, bool& isNightModeTheme) const;
  void SaveBackgroundThemeColor(Color color, bool isNightModeTheme) const;
  std::string GetBackgroundColorPrefsKeyPrefix() const;
  void ApplyBackgroundThemeColor(Color color);
  void ApplyNightModeState(bool enabled);
  void RefreshPickedThemeMark();
  void CacheNightModeHiderRenderers();
  void EnsureNightModeHiderSortingOrder();
  void CacheToggleButtonImageCopies();
  void ApplyToggleButtonNightModeVisuals();

  // --- legacy menu buttons ---
  void ResolveLegacyMenuButtons();
  void HandleLegacyMenuButtonClick();
  void RegisterLegacyMenuButton(GameObject* root, LegacyMenuButtonKind kind, EndlessMenuColorDotRef* colorDot,
                                bool isNightModeTheme);
  bool IsLegacyButtonRegistered(const GameObject* root) const;
  int GetLegacyButtonIndexForTransform(const GameObject* clickedTransform) const;
  void PlayLegacyMenuButtonPress(const LegacyMenuButton& button);
  void ExecuteLegacyMenuButtonAction(const LegacyMenuButton& button);
  static bool HasCollider(const GameObject* transformToCheck);
  static EndlessMenuColorDotRef* FindColorDot(GameObject* root);
  static void ToggleFullscreen();
  static void QuitApplication();
  // False where the game cannot close itself (a browser page): no quit button there.
  static bool QuitOffered(const World& w);
  // Opens the developer's page (the default address when the setting is blank).
  static void OpenDeveloperUrl(const std::string& url);

  // --- name lookups ---
  static GameObject* FindChildByName(GameObject* root, std::string_view childName);
  GameObject* FindTransformByName(std::string_view targetName) const;
  // The end screen's label name rules.
  static bool IsPrimaryEndGameScoreName(std::string_view name);
  static bool IsScoreShadowName(std::string_view name);
  static bool IsShadowEndGameScoreName(std::string_view name);
  static bool IsPrimaryEndGameScoreStatusName(std::string_view name);
  static bool IsShadowEndGameScoreStatusName(std::string_view name);
  TextLabel* FindEndGameScoreText() const;
  TextLabel* FindEndGameScoreShadowText(const TextLabel* primaryScoreText) const;
  TextLabel* FindEndGameScoreStatusText() const;
  TextLabel* FindEndGameScoreStatusShadowText(const TextLabel* primaryStatusText) const;

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ResolveReferences();
  void SetMenuAreaShown(bool shown);
  void CacheInitialPositions();
  void DetachHiderFromEndScreenIfNeeded();
  void WireToggleButton();
  void WireToggleButtonPointerDown();
  void CacheToggleButtonScale();
  void PlayToggleButtonSquish();
  void SetToggleInteractable(bool interactable);
  bool TogglePressGuardBlocks() const;
  void LowerHudScoreTextsForOverlay();
  void PushHudTextBehindOverlay(TextLabel* text, float zLocalPosition, int sortingOrder);
  void PushHudSymbolBehindOverlay(GameObject* symbol, Sprite* renderer, float zLocalPosition,
                                  int sortingOrder);
  void ResolveAudioToggleButtons();
  EndlessMenuAudioToggleButton* FindAudioToggleButtonByName(std::string_view buttonName) const;
  void ResolveBackgroundColorButtons();
  void HideTutorialOverlayImmediate();
  // Tutorial panel.
  void ResolveTutorialReferences();
  void EnsurePlayButtonCollider(GameObject* playButtonTransform);
  void EnsureTutorialVideoSurface(GameObject* videoSpaceTransform);
  void RefreshTutorialVideoSurface();
  void ConfigureTutorialVideoPlayer();
  void ConfigureTutorialVideoOutput();
  void EnsureTutorialVideoRenderTexture();
  void ClearTutorialVideoTexture();
  void ConfigureTutorialVideoSource();
  bool ShouldUseTutorialClipSource();
  void TryLoadTutorialVideoClip();
  void ResetTutorialPlaybackState();
  void BeginTutorialPlaybackStartTimeout();
  void ShowTutorialPlayButton();
  void UpdateTutorialPanelTargetPositions();
  void ShowTutorialHider();
  void HideTutorialHiderAnimated();
  void HideTutorialHiderImmediate();
  void UnsubscribeTutorialVideoEvents();
  // End screen.
  void StartGameOverReveal();
  void ShowEndScreenHider();
  void HideEndScreenHiderAnimated();
  void HideEndScreenHiderImmediate();
  void PlaceEndScreenParkedImmediate();
  void ResetEndGameBottomPartImmediate();
  void PlayEndGameBottomPartShowSpring();
  void PlayEndGameBottomPartHideSpring();
  void PlayEndGameBottomPartSpring(float startY, float peakY);
  void UpdateEndGameScoreStatusText();
  void CacheEndGameScoreStatusRotationBaseline();
  void PlayEndGameScoreStatusSway();
  void StopEndGameScoreStatusSway(bool resetRotation);
  void KillStoredTween(Tween& t);

  Ref<Camera> gameplayCamera;
  Ref<GameObject> endGameBottomPart;
  Ref<TextLabel> endGameScoreText, endGameScoreShadowText, endGameScoreStatusText,
      endGameScoreStatusShadowText;
  Ref<TextLabel> hudScoreText, hudScoreShadowText, hudHighScoreText, hudHighScoreShadowText;
  Ref<GameObject> hudHighScoreSymbol;
  Ref<Sprite> hudHighScoreSymbolRenderer;
  Ref<RoundedRect> hudHighScorePlate, hudHighScorePlateShadow;
  Ref<GameObject> endGameHiderRoot;
  Ref<RoundedRect> endGameHiderRect;
  Ref<GameObject> nightModeHider;
  std::vector<Ref<Drawable>> nightModeHiderRenderers;
  Ref<GameObject> menuRoot;
  Ref<Button> toggleButton;
  std::vector<Ref<Image>> toggleButtonImageCopies;
  std::vector<Color> toggleButtonImageCopyBaseColors;
  Ref<PointerDownTrigger> toggleButtonEventTrigger;
  int toggleButtonClickListener_ = 0;
  int toggleButtonPointerDownEntry = 0;
  std::vector<LegacyMenuButton> legacyMenuButtons;

  Vec3 cameraGamePosition, cameraMenuPosition, endScreenEditPosition, endScreenShownPosition,
      endScreenAnimationStartPosition, endGameHiderLocalOffset, endGameHiderShownPosition;
  Color endGameHiderBaseColor{0, 0, 0, 0.29f};
  Vec3 toggleButtonBaseScale{1, 1, 1};
  Vec3 endGameScoreStatusBaseRotationEuler;
  Vec3 endGameBottomPartBaseLocalPosition;

  Tween cameraTween, endScreenTween, endScreenShowDelayTween, endScreenHiderTween, endGameBottomPartTween,
      endGameScoreStatusTween;

  bool toggleButtonScaleCached = false;
  bool endGameScoreStatusRotationCached = false;
  bool isMenuOpen = false;
  bool isGameOverVisible = false;
  bool isTutorialVisible = false;
  bool isNightModeEnabled = false;
  bool hasAppliedTheme_ = false;
  // Tutorial panel.
  Ref<GameObject> tutorialRoot, tutorialHiderRoot, tutorialPlayButton;
  Ref<RoundedRect> tutorialHiderRect;
  Color tutorialHiderBaseColor{0, 0, 0, 0.29f};
  Ref<Drawable> tutorialPlayButtonRenderer, tutorialVideoRenderer;
  Ref<VideoPlayer> tutorialVideoPlayer;
  Ref<Sprite> tutorialVideoOutputRenderer;
  std::shared_ptr<RenderTexture> tutorialVideoRenderTexture;
  VideoClipPtr tutorialVideoClip;
  std::vector<Ref<TextLabel>> tutorialTexts;
  Vec3 tutorialShownPosition, tutorialHiddenPosition, tutorialHiderShownPosition;
  bool tutorialPreviewRequested = false, tutorialPreviewPrimingPlayback = false,
       tutorialPlaybackAwaitingFirstFrame = false, tutorialSourceFallbackAttempted = false;
  Tween tutorialPanelTween, tutorialHiderTween, tutorialPlaybackStartTimeoutTween;
  std::string tutorialVideoError_;
  Color appliedThemeColor_;
};

void RegisterEndlessUiComponents();

}  // namespace qs::game
