#include "game/ui/EndlessWorldUiController.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/options/PlayerOptions.h"
#include "game/services/LeaderboardService.h"
#include "game/ui/EndlessMenuAudioToggleButton.h"
#include "game/ui/EndlessMenuButtons.h"
#include "game/ui/EndlessRefs.h"
#include "game/ui/HighScoresPanel.h"
#include "game/ui/PlayfieldFitter.h"

namespace qs::game {

EndlessWorldUiController* EndlessWorldUiController::Instance() {
  return SingleInstance<EndlessWorldUiController>::Get();
}

void EndlessWorldUiController::ReadFields(FieldReader& f) {
  f("cameraMoveDuration", cameraMoveDuration)("menuCameraExtraOffsetY", menuCameraExtraOffsetY)(
      "centerMenuCameraUsingMenuBounds", centerMenuCameraUsingMenuBounds)(
      "leaderboardConfigEntries", leaderboardConfigEntries)("developerUrl", developerUrl)(
      "legacyTopLookPressOffsetY", legacyTopLookPressOffsetY)("legacyTopLookPressDuration",
                                                              legacyTopLookPressDuration);
  f.ComponentRef("soundToggleButton", soundToggleButton);
  f.ComponentRef("musicToggleButton", musicToggleButton);
  f("endScreenMoveDuration", endScreenMoveDuration)("endScreenShowDelay", endScreenShowDelay)(
      "endScreenHiderFadeDuration", endScreenHiderFadeDuration)(
      "endScreenHiddenOffsetY", endScreenHiddenOffsetY)("playAgainShrinkDuration", playAgainShrinkDuration)(
      "endGameScoreStatusDefaultText", endGameScoreStatusDefaultText)("endGameScoreStatusNewRecordText",
                                                                      endGameScoreStatusNewRecordText)
      .Min("endGameScoreStatusSwayAngle", endGameScoreStatusSwayAngle, 0.0f)
      .Min("endGameScoreStatusSwayDuration", endGameScoreStatusSwayDuration, 0.01f);
  f("bottomPartShowOffsetY", bottomPartShowOffsetY)("bottomPartHideOffsetY", bottomPartHideOffsetY)(
      "bottomPartSpringDuration", bottomPartSpringDuration)("backgroundColorPrefsKey",
                                                            backgroundColorPrefsKey)
      .Min("nightModeHiderSortingOrder", nightModeHiderSortingOrder, 0);
  f("nightModeToggleImageCopyColor", nightModeToggleImageCopyColor);
  f.ComponentRefs("backgroundColorButtons", backgroundColorButtons);
  f.Min("tutorialPanelMoveDuration", tutorialPanelMoveDuration, 0.01f)
      .Min("tutorialHiddenOffsetY", tutorialHiddenOffsetY, 0.1f)
      .Min("tutorialHiderFadeDuration", tutorialHiderFadeDuration, 0.0f)
      .Min("tutorialPlaybackStartTimeout", tutorialPlaybackStartTimeout, 0.1f)
      .Min("tutorialVideoSizeMultiplier", tutorialVideoSizeMultiplier, 0.1f);
  f("tutorialForegroundSortingOrder", tutorialForegroundSortingOrder)(
      "tutorialVideoFileName", tutorialVideoFileName)("tutorialClipResourcePath", tutorialClipResourcePath);
}

Camera* EndlessWorldUiController::GameplayCamera() const {
  if (Camera* c = gameplayCamera.get()) return c;
  return world().MainCamera();
}

Button* EndlessWorldUiController::ToggleButton() const { return toggleButton.get(); }
TextLabel* EndlessWorldUiController::EndGameScoreText() const { return endGameScoreText.get(); }
TextLabel* EndlessWorldUiController::EndGameScoreShadowText() const { return endGameScoreShadowText.get(); }
TextLabel* EndlessWorldUiController::EndGameScoreStatusText() const { return endGameScoreStatusText.get(); }
TextLabel* EndlessWorldUiController::EndGameScoreStatusShadowText() const {
  return endGameScoreStatusShadowText.get();
}

// --- creation ---

void EndlessWorldUiController::Awake() {
  // A second controller removes only itself and leaves the first in charge.
  if (!SingleInstance<EndlessWorldUiController>::ClaimOrDestroyComponent(*this)) return;
  LeaderboardService::Configure(leaderboardConfigEntries);
  ResolveReferences();
  ResolveTutorialReferences();
  CacheInitialPositions();
  DetachHiderFromEndScreenIfNeeded();
  PlaceEndScreenParkedImmediate();
  HideEndScreenHiderImmediate();
  WireToggleButton();
  HideTutorialOverlayImmediate();
  SetMenuAreaShown(false);
}

void EndlessWorldUiController::SetMenuAreaShown(bool shown) {
  // Nobody sees the menu area while the camera is on the board, and its
  // shapes and labels would cost every frame: it is switched on for the
  // slide up and off again once the camera is back.
  if (GameObject* m = menuRoot.get()) m->SetActive(shown);
}

void EndlessWorldUiController::Start() { ApplySavedBackgroundColorIfAny(); }

void EndlessWorldUiController::Update() {
  HandleLegacyMenuButtonClick();
  if (world().input().BackPressed()) HandleBackKey();
}

void EndlessWorldUiController::HandleBackKey() {
  // The topmost panel goes first; the end screen is the run's result and only
  // its own button leaves it. Otherwise the key is the menu toggle, with the
  // toggle's guard, sound and squish.
  if (isTutorialVisible) {
    HandleTutorialExitPressed();
    return;
  }
  if (isGameOverVisible) return;
  OnTogglePressed();
}

void EndlessWorldUiController::OnDestroy() {
  if (Instance() != this) return;
  SingleInstance<EndlessWorldUiController>::Release(*this);
  TweenManager& tm = world().tweens();
  if (Button* b = toggleButton.get()) {
    b->onClick.RemoveListener(toggleButtonClickListener_);
    tm.KillTarget(&b->gameObject());
    if (PointerDownTrigger* t = toggleButtonEventTrigger.get())
      t->onPointerDown.RemoveListener(toggleButtonPointerDownEntry);
  }
  for (Tween* t : {&cameraTween, &endScreenTween, &endScreenShowDelayTween, &endScreenHiderTween,
                   &endGameBottomPartTween})
    KillStoredTween(*t);
  StopEndGameScoreStatusSway(true);
  UnsubscribeTutorialVideoEvents();
  for (Tween* t : {&tutorialPanelTween, &tutorialHiderTween, &tutorialPlaybackStartTimeoutTween})
    KillStoredTween(*t);
  if (GameObject* bp = endGameBottomPart.get()) tm.KillTarget(bp);
  for (const LegacyMenuButton& b : legacyMenuButtons)
    if (GameObject* top = b.TopLook.get()) tm.KillTarget(top);
  legacyMenuButtons.clear();
}

void EndlessWorldUiController::KillStoredTween(Tween& t) {
  t.Kill();
  t = Tween();
}

GameObject* EndlessWorldUiController::FindChildByName(GameObject* root, std::string_view childName) {
  if (!root) return nullptr;
  if (root->name() == childName) return root;
  for (GameObject* c : root->Children())
    if (GameObject* hit = FindChildByName(c, childName)) return hit;
  return nullptr;
}

GameObject* EndlessWorldUiController::FindTransformByName(std::string_view targetName) const {
  if (targetName.empty()) return nullptr;
  for (const auto& o : world().Objects())
    if (!o->IsDestroyRequested() && o->name() == targetName) return o.get();
  return nullptr;
}

void EndlessWorldUiController::ResolveReferences() {
  World& w = world();
  // 2. The end screen's labels, by their name rules.
  if (TextLabel* s = FindEndGameScoreText()) endGameScoreText = s->RefTo<TextLabel>();
  if (TextLabel* s = FindEndGameScoreShadowText(endGameScoreText.get()))
    endGameScoreShadowText = s->RefTo<TextLabel>();
  if (TextLabel* s = FindEndGameScoreStatusText()) endGameScoreStatusText = s->RefTo<TextLabel>();
  if (TextLabel* s = FindEndGameScoreStatusShadowText(endGameScoreStatusText.get()))
    endGameScoreStatusShadowText = s->RefTo<TextLabel>();
  CacheEndGameScoreStatusRotationBaseline();
  // 3. The bottom part holds the play-again button.
  if (GameObject* bp = FindChildByName(&gameObject(), "BottomPart")) endGameBottomPart = bp->GetRef();
  // 4. The end-screen hider.
  if (auto* h = FindMarker<EndlessEndGameHiderRef>(w)) {
    endGameHiderRoot = h->gameObject().GetRef();
    if (RoundedRect* r = h->gameObject().GetComponent<RoundedRect>()) {
      endGameHiderRect = r->RefTo<RoundedRect>();
      endGameHiderBaseColor = r->color;
    }
  }
  // 5-6. The night-mode overlay.
  GameObject* night = nullptr;
  if (auto* m = gameObject().GetComponentInChildren<NightModeHider>(true)) night = &m->gameObject();
  if (!night) night = FindChildByName(&gameObject(), "HiderNightMode");
  if (!night) night = FindTransformByName("HiderNightMode");
  if (night) nightModeHider = night->GetRef();
  CacheNightModeHiderRenderers();
  EnsureNightModeHiderSortingOrder();
  // 7-8. The heads-up score labels and the high-score symbol.
  auto label = [&w]<class M>(M*) {
    TextLabel* l = GetComponentFromMarker<M, TextLabel>(w);
    return l ? l->RefTo<TextLabel>() : Ref<TextLabel>();
  };
  hudScoreText = label((EndlessHudScoreTextRef*)nullptr);
  hudScoreShadowText = label((EndlessHudScoreShadowTextRef*)nullptr);
  hudHighScoreText = label((EndlessHudHighScoreTextRef*)nullptr);
  hudHighScoreShadowText = label((EndlessHudHighScoreShadowTextRef*)nullptr);
  // The plate behind them, lowered with them (its content belongs to the score keeper).
  if (auto* r = GetComponentFromMarker<EndlessHudHighScoreBackgroundRef, RoundedRect>(w))
    hudHighScorePlate = r->RefTo<RoundedRect>();
  if (auto* r = GetComponentFromMarker<EndlessHudHighScoreBackgroundShadowRef, RoundedRect>(w))
    hudHighScorePlateShadow = r->RefTo<RoundedRect>();
  if (auto* s = FindMarker<EndlessHudHighScoreSymbolRef>(w)) {
    hudHighScoreSymbol = s->gameObject().GetRef();
    if (Sprite* sp = s->gameObject().GetComponent<Sprite>()) hudHighScoreSymbolRenderer = sp->RefTo<Sprite>();
  }
  // 9-11. The menu area and the screen-space toggle.
  if (auto* m = FindMarker<EndlessMenuRootRef>(w)) menuRoot = m->gameObject().GetRef();
  if (auto* t = FindMarker<EndlessMenuToggleButtonRef>(w))
    if (Button* b = t->gameObject().GetComponent<Button>()) toggleButton = b->RefTo<Button>();
  CacheToggleButtonImageCopies();
  ApplyToggleButtonNightModeVisuals();
  // 12-14. The menu's buttons.
  ResolveAudioToggleButtons();
  ResolveBackgroundColorButtons();
  ResolveLegacyMenuButtons();
  // 15. The camera.
  Camera* cam = w.MainCamera();
  if (!cam) cam = w.FindObjectOfType<Camera>();
  if (!cam && !w.ComponentsOfType<Camera>().empty()) cam = w.ComponentsOfType<Camera>().front();
  if (cam) gameplayCamera = cam->RefTo<Camera>();
  // 17. The saved theme.
  ApplySavedBackgroundColorIfAny();
}

void EndlessWorldUiController::ResolveAudioToggleButtons() {
  if (!soundToggleButton)
    if (auto* b = FindAudioToggleButtonByName("SoundButton"))
      soundToggleButton = b->RefTo<EndlessMenuAudioToggleButton>();
  if (!musicToggleButton)
    if (auto* b = FindAudioToggleButtonByName("MusicButton"))
      musicToggleButton = b->RefTo<EndlessMenuAudioToggleButton>();
  if (auto* b = soundToggleButton.get()) b->Configure(EndlessMenuAudioToggleButton::ToggleType::Sound);
  if (auto* b = musicToggleButton.get()) b->Configure(EndlessMenuAudioToggleButton::ToggleType::Music);
}

EndlessMenuAudioToggleButton* EndlessWorldUiController::FindAudioToggleButtonByName(
    std::string_view buttonName) const {
  GameObject* o = FindChildByName(menuRoot.get(), buttonName);
  return o ? o->GetComponent<EndlessMenuAudioToggleButton>() : nullptr;
}

void EndlessWorldUiController::ResolveBackgroundColorButtons() {
  if (!backgroundColorButtons.empty() || !menuRoot) return;
  for (auto* b : menuRoot->GetComponentsInChildren<EndlessMenuBackgroundColorButton>(true))
    backgroundColorButtons.push_back(b->RefTo<EndlessMenuBackgroundColorButton>());
}

namespace {

// Combined world bounds of every drawable under root (their objects' positions
// widened by a rectangle's or label's extent where the shape tells it).
bool MenuDrawableBoundsY(GameObject& root, float& minY, float& maxY) {
  bool any = false;
  for (Drawable* d : root.GetComponentsInChildren<Drawable>(true)) {
    const GameObject& o = d->gameObject();
    float half = 0;
    if (auto* r = dynamic_cast<RoundedRect*>(d)) half = r->height * 0.5f * std::abs(o.LossyScale().y);
    const float y = o.Position().y;
    if (auto* l = dynamic_cast<TextLabel*>(d)) {
      const Rect b = l->Bounds();
      minY = any ? std::min(minY, b.y) : b.y;
      maxY = any ? std::max(maxY, b.y + b.h) : b.y + b.h;
    } else {
      minY = any ? std::min(minY, y - half) : y - half;
      maxY = any ? std::max(maxY, y + half) : y + half;
    }
    any = true;
  }
  return any;
}

}  // namespace

void EndlessWorldUiController::MoveCameraGamePosition(Vec3 game) {
  Camera* cam = gameplayCamera.get();
  const bool resting = cam && !cameraTween.IsActive() && !isMenuOpen;
  cameraGamePosition = game;
  cameraMenuPosition.x = game.x;
  cameraMenuPosition.z = game.z;
  endScreenShownPosition = {game.x, game.y, endScreenShownPosition.z};
  endScreenAnimationStartPosition = endScreenShownPosition + Vec3{0, endScreenHiddenOffsetY, 0};
  endGameHiderShownPosition = endScreenShownPosition + endGameHiderLocalOffset;
  if (resting) cam->gameObject().SetPosition(game);
  if (isGameOverVisible && !endScreenTween.IsActive() && !endScreenShowDelayTween.IsActive()) {
    gameObject().SetPosition(endScreenShownPosition);
    if (GameObject* hider = endGameHiderRoot.get()) hider->SetPosition(endGameHiderShownPosition);
  }
}

void EndlessWorldUiController::CacheInitialPositions() {
  GameObject& screen = gameObject();
  endScreenEditPosition = screen.Position();
  GameObject* hider = endGameHiderRoot.get();
  if (!endGameHiderRect) endGameHiderBaseColor = {0, 0, 0, 0.29f};
  if (hider)
    endGameHiderLocalOffset =
        hider->parent() == &screen ? hider->LocalPosition() : hider->Position() - screen.Position();
  if (GameObject* bp = endGameBottomPart.get()) endGameBottomPartBaseLocalPosition = bp->LocalPosition();
  Camera* cam = gameplayCamera.get();
  if (!cam) {
    endScreenShownPosition = endScreenEditPosition;
    endScreenAnimationStartPosition = endScreenShownPosition + Vec3{0, endScreenHiddenOffsetY, 0};
    endGameHiderShownPosition = endScreenShownPosition + endGameHiderLocalOffset;
    return;
  }
  cameraGamePosition = cam->gameObject().Position();
  float menuHeight = cameraGamePosition.y;
  if (GameObject* menu = menuRoot.get()) {
    float lo = 0, hi = 0;
    if (centerMenuCameraUsingMenuBounds && MenuDrawableBoundsY(*menu, lo, hi))
      menuHeight = (lo + hi) * 0.5f;
    else
      menuHeight = menu->Position().y;
  }
  // The camera only ever moves vertically between its two places.
  cameraMenuPosition = {cameraGamePosition.x, menuHeight + menuCameraExtraOffsetY, cameraGamePosition.z};
  endScreenShownPosition = {cameraGamePosition.x, cameraGamePosition.y, screen.Position().z};
  endScreenAnimationStartPosition = endScreenShownPosition + Vec3{0, endScreenHiddenOffsetY, 0};
  endGameHiderShownPosition = endScreenShownPosition + endGameHiderLocalOffset;
}

void EndlessWorldUiController::DetachHiderFromEndScreenIfNeeded() {
  // The hider stays over the board while the end screen moves.
  GameObject* hider = endGameHiderRoot.get();
  if (hider && hider->parent() == &gameObject()) hider->SetParent(nullptr, true);
}

// --- the toggle button ---

void EndlessWorldUiController::CacheToggleButtonScale() {
  Button* b = toggleButton.get();
  if (!b || toggleButtonScaleCached) return;
  toggleButtonBaseScale = b->gameObject().LocalScale();
  toggleButtonScaleCached = true;
}

void EndlessWorldUiController::WireToggleButton() {
  Button* b = toggleButton.get();
  if (!b) return;
  CacheToggleButtonScale();
  CacheToggleButtonImageCopies();
  Ref<EndlessWorldUiController> self = RefTo<EndlessWorldUiController>();
  b->onClick.RemoveAllListeners();
  toggleButtonClickListener_ = b->onClick.AddListener([self] {
    if (auto* c = self.get()) c->OnTogglePressed();
  });
  WireToggleButtonPointerDown();
  SetToggleInteractable(!isGameOverVisible && !isTutorialVisible);
  ApplyToggleButtonNightModeVisuals();
}

void EndlessWorldUiController::WireToggleButtonPointerDown() {
  Button* b = toggleButton.get();
  if (!b) return;
  PointerDownTrigger* t = b->gameObject().GetComponent<PointerDownTrigger>();
  if (!t) t = b->gameObject().AddComponent<PointerDownTrigger>();
  if (toggleButtonPointerDownEntry) t->onPointerDown.RemoveListener(toggleButtonPointerDownEntry);
  Ref<EndlessWorldUiController> self = RefTo<EndlessWorldUiController>();
  toggleButtonPointerDownEntry = t->onPointerDown.AddListener([self] {
    if (auto* c = self.get()) c->OnToggleButtonPointerDown();
  });
  toggleButtonEventTrigger = t->RefTo<PointerDownTrigger>();
}

void EndlessWorldUiController::SetToggleInteractable(bool interactable) {
  if (Button* b = toggleButton.get()) b->interactable = interactable;
}

bool EndlessWorldUiController::TogglePressGuardBlocks() const {
  if (isGameOverVisible || isTutorialVisible) return true;
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsGameFinished() && !isMenuOpen;
}

void EndlessWorldUiController::OnToggleButtonPointerDown() {
  if (TogglePressGuardBlocks()) return;
  SoundManager::Play(SfxID::ButtonPressed, 1);
}

void EndlessWorldUiController::OnTogglePressed() {
  if (TogglePressGuardBlocks()) return;
  SoundManager::Play(SfxID::ButtonUp, 1);
  PlayToggleButtonSquish();
  if (isMenuOpen)
    CloseMenu();
  else
    OpenMenu();
}

void EndlessWorldUiController::PlayToggleButtonSquish() {
  Button* b = toggleButton.get();
  if (!b) return;
  GameObject& o = b->gameObject();
  TweenManager& tm = world().tweens();
  tm.KillTarget(&o);
  Sequence s = tm.NewSequence().SetTarget(&o, o.Life());
  s.Append(tween::Scale(tm, o, toggleButtonBaseScale * 0.88f, 0.08f).SetEase(Ease::OutQuad));
  s.Append(tween::Scale(tm, o, toggleButtonBaseScale, 0.08f).SetEase(Ease::InQuad));
}

// --- the menu ---

void EndlessWorldUiController::OpenMenu() {
  Camera* cam = gameplayCamera.get();
  if (!cam) return;
  if (!isGameOverVisible) {
    PlaceEndScreenParkedImmediate();
    HideEndScreenHiderImmediate();
  }
  isMenuOpen = true;
  SetMenuAreaShown(true);
  if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(true);
  KillStoredTween(cameraTween);
  cameraTween = tween::Move(world().tweens(), cam->gameObject(), cameraMenuPosition,
                            cameraMoveDuration * PlayerOptions::MotionDurationScale())
                    .SetEase(Ease::OutCubic);
}

void EndlessWorldUiController::CloseMenu() {
  Camera* cam = gameplayCamera.get();
  if (!cam) return;
  HideTutorialOverlayImmediate();
  isMenuOpen = false;
  if (!isGameOverVisible)
    if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(false);
  KillStoredTween(cameraTween);
  Ref<EndlessWorldUiController> self = RefTo<EndlessWorldUiController>();
  cameraTween = tween::Move(world().tweens(), cam->gameObject(), cameraGamePosition,
                            cameraMoveDuration * PlayerOptions::MotionDurationScale())
                    .SetEase(Ease::InOutCubic)
                    .OnComplete([self] {
                      if (auto* c = self.get(); c && !c->isMenuOpen) c->SetMenuAreaShown(false);
                    });
}

void EndlessWorldUiController::CloseMenuImmediate() {
  Camera* cam = gameplayCamera.get();
  if (!cam) return;
  HideTutorialOverlayImmediate();
  isMenuOpen = false;
  KillStoredTween(cameraTween);
  cam->gameObject().SetPosition(cameraGamePosition);
  SetMenuAreaShown(false);
}

void EndlessWorldUiController::HandleBackPressed() {
  if (isTutorialVisible) {
    HandleTutorialExitPressed();
    return;
  }
  if (!isGameOverVisible && isMenuOpen) CloseMenu();
}

// --- heads-up layering ---

void EndlessWorldUiController::PushHudTextBehindOverlay(TextLabel* text, float zLocalPosition,
                                                        int sortingOrder) {
  if (!text) return;
  GameObject& o = text->gameObject();
  Vec3 p = o.LocalPosition();
  p.z = zLocalPosition;
  o.SetLocalPosition(p);
  text->sortingOrder = sortingOrder;
}

void EndlessWorldUiController::PushHudSymbolBehindOverlay(GameObject* symbol, Sprite* renderer,
                                                          float zLocalPosition, int sortingOrder) {
  if (!symbol) return;
  Vec3 p = symbol->LocalPosition();
  p.z = zLocalPosition;
  symbol->SetLocalPosition(p);
  if (renderer) renderer->sortingOrder = sortingOrder;
}

void EndlessWorldUiController::LowerHudScoreTextsForOverlay() {
  PushHudTextBehindOverlay(hudScoreText.get(), -0.9f, -20);
  PushHudTextBehindOverlay(hudScoreShadowText.get(), -0.91f, -21);
  PushHudTextBehindOverlay(hudHighScoreText.get(), -0.92f, -22);
  PushHudTextBehindOverlay(hudHighScoreShadowText.get(), -0.93f, -23);
  PushHudSymbolBehindOverlay(hudHighScoreSymbol.get(), hudHighScoreSymbolRenderer.get(), -0.94f, -24);
  // The high-score plate goes down with its label and symbol, below both: a
  // plate left at its own order would cover them while the end screen drops in.
  if (RoundedRect* r = hudHighScorePlate.get()) r->sortingOrder = -25;
  if (RoundedRect* r = hudHighScorePlateShadow.get()) r->sortingOrder = -26;
}

void RegisterEndlessUiComponents() {
  RegisterEndlessRefs();
  RegisterPlayfieldFitter();
  RegisterEndlessMenuButtons();
  RegisterHighScoresPanel();
  ComponentRegistry::Get().Register<EndlessWorldUiController>("EndlessWorldUiController");
}

}  // namespace qs::game
