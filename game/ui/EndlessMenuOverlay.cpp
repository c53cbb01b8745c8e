#include "game/ui/EndlessMenuOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/services/LeaderboardService.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/HighScoresPanel.h"
#include "game/ui/NameSearch.h"

namespace qs::game {

namespace {

template <class C>
GameObject* FirstNamedWith(GameObject& root, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (root.name() == n && root.GetComponent<C>()) return &root;
  for (GameObject* c : root.Children())
    if (GameObject* hit = FirstNamedWith<C>(*c, names)) return hit;
  return nullptr;
}

template <class C>
void FindInto(Ref<C>& out, GameObject& root, std::initializer_list<const char*> names) {
  if (out) return;
  if (GameObject* o = FirstNamedWith<C>(root, names)) out = o->GetComponent<C>()->template RefTo<C>();
}

}  // namespace

EndlessMenuOverlay* EndlessMenuOverlay::Instance() { return SingleInstance<EndlessMenuOverlay>::Get(); }

void EndlessMenuOverlay::ReadFields(FieldReader& f) {
  f("gameplaySceneName", gameplaySceneName)("developerUrl", developerUrl)(
      "menuAnimationDuration", menuAnimationDuration)("menuAnimationEase", menuAnimationEase)(
      "gameplaySlideOffsetY", gameplaySlideOffsetY)("worldMenuSlideDistance", worldMenuSlideDistance)(
      "uiTopExtraPixels", uiTopExtraPixels);
  f.ComponentRef("previewCamera", previewCamera);
}

void EndlessMenuOverlay::Awake() { SingleInstance<EndlessMenuOverlay>::ClaimOrDestroyObject(*this); }

void EndlessMenuOverlay::OnDestroy() { SingleInstance<EndlessMenuOverlay>::Release(*this); }

void EndlessMenuOverlay::OnEnable() {
  if (Instance() != this) return;
  Ref<EndlessMenuOverlay> self = RefTo<EndlessMenuOverlay>();
  loadedToken_ = world().OnSceneLoaded([self](const std::string&) {
    if (auto* o = self.get()) o->OnAnySceneLoaded();
  });
  unloadedToken_ = world().OnSceneUnloaded([self](const std::string&) {
    if (auto* o = self.get()) o->OnAnySceneUnloaded();
  });
  EnsureRuntimeInitialized();
}

void EndlessMenuOverlay::OnDisable() {
  if (loadedToken_) world().RemoveSceneCallback(loadedToken_);
  if (unloadedToken_) world().RemoveSceneCallback(unloadedToken_);
  loadedToken_ = unloadedToken_ = 0;
}

bool EndlessMenuOverlay::IsGameOverVisible() const {
  return isGameOverVisible && gameOverRoot && gameOverRoot->activeInHierarchy();
}

Camera* EndlessMenuOverlay::GameplayCamera() const { return gameplayCamera.get(); }

void EndlessMenuOverlay::ResolveParts() {
  GameObject& root = gameObject();
  if (!menuSlideRoot)
    if (GameObject* o = FindFirstNamed(
            root, {"MenuSlideRoot", "MenuRoot", "Panel_SafeArea", "MenuPanel", "Panel", "UIManagerMenu"}))
      menuSlideRoot = o->GetRef();
  if (!gameOverRoot)
    if (GameObject* o =
            FindFirstNamed(root, {"EndGameOverlay", "GameOverOverlay", "EndgameOverlay", "GameOverPanel"}))
      gameOverRoot = o->GetRef();
  FindInto(toggleButton, root, {"MenuToggleButton", "ToggleButton", "MenuButton"});
  FindInto(backButton, root, {"BackButton", "Back", "CloseButton"});
  FindInto(soundButton, root, {"SoundButton"});
  FindInto(musicButton, root, {"MusicButton", "MuteMusicButton"});
  FindInto(infoButton, root, {"InfoButton", "AboutButton", "Info"});
  FindInto(playAgainButton, root, {"PlayAgainButton", "NewGameButton", "RetryButton", "PlayButton"});
  FindInto(highScoresButton, root, {"HighScoresButton", "HiscoresButton", "ScoreboardButton"});
  if (GameObject* over = gameOverRoot.get()) {
    FindInto(scoreText, *over, {"EndlessScoreText", "Score", "ScoreText"});
    FindInto(highScoreText, *over, {"HiscoreText", "HighScore", "HighScoreText"});
    FindInto(scoreTextLegacy, *over, {"EndlessScoreText", "Score", "ScoreText"});
    FindInto(highScoreTextLegacy, *over, {"HiscoreText", "HighScore", "HighScoreText"});
  }
  RectTransform* rt = menuSlideRoot ? menuSlideRoot->GetComponent<RectTransform>() : nullptr;
  menuRect = rt ? rt->RefTo<RectTransform>() : Ref<RectTransform>();
  menuUsesRectTransform = rt != nullptr;
}

void EndlessMenuOverlay::FindGameplayCamera() {
  World& w = world();
  Camera* preview = previewCamera.get();
  Camera* found = nullptr;
  if (w.ActiveSceneName() == gameplaySceneName)
    for (Camera* c : w.AllCameras())
      if (c != preview && c->gameObject().SceneHandle() == w.ActiveSceneHandle()) {
        found = c;
        break;
      }
  if (!found)
    if (Camera* main = w.MainCamera(); main && main != preview) found = main;
  if (!found) return;
  // The resting place is read while the menu is closed and still, or from a
  // camera met for the first time: read again while the menu is open it
  // would take the raised camera for its rest, and closing would never bring
  // it back down.
  const bool fresh = gameplayCamera.get() != found;
  gameplayCamera = found->RefTo<Camera>();
  if (fresh || (!isMenuOpen && !isAnimatingMenu)) gameplayCameraBasePos = found->gameObject().Position();
}

void EndlessMenuOverlay::ComputeMenuPositions() {
  GameObject* panel = menuSlideRoot.get();
  if (!panel) return;
  if (RectTransform* rt = menuRect.get()) {
    // Where the panel stands as built is its on-screen place; it is taken
    // once, before the closed state first moves it away.
    if (!positionsCaptured_) menuRectOnScreenPos = rt->anchoredPosition;
    float h = 0;
    if (GameObject* parent = panel->parent())
      if (RectTransform* prt = parent->GetComponent<RectTransform>()) h = prt->CanvasRect().h;
    if (h <= 1) {
      Canvas* canvas = rt->GetCanvas();
      h = canvas ? canvas->Size().y : world().ScreenSize().y;
    }
    float a = rt->CanvasRect().h;
    if (a <= 1) a = std::abs(rt->sizeDelta.y);
    if (a <= 1) a = 0.6f * h;
    menuRectOffScreenPos = menuRectOnScreenPos + Vec2{0, h + a + uiTopExtraPixels};
  } else {
    if (!positionsCaptured_) menuWorldOnScreenPos = panel->LocalPosition();
    float d = 26;
    if (Camera* cam = gameplayCamera.get()) d = 2 * cam->orthographicSize + 6;
    d = std::max(worldMenuSlideDistance, d);
    menuWorldOffScreenPos = menuWorldOnScreenPos + Vec3{0, d, 0};
  }
  positionsCaptured_ = true;
}

void EndlessMenuOverlay::WireButtons() {
  Ref<EndlessMenuOverlay> self = RefTo<EndlessMenuOverlay>();
  auto wire = [&self](Ref<Button>& b, void (EndlessMenuOverlay::*fn)()) {
    Button* button = b.get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, fn] {
      if (auto* o = self.get()) (o->*fn)();
    });
  };
  wire(toggleButton, &EndlessMenuOverlay::ToggleMenu);
  wire(backButton, &EndlessMenuOverlay::CloseMenu);
  wire(soundButton, &EndlessMenuOverlay::OnSoundPressed);
  wire(musicButton, &EndlessMenuOverlay::OnMusicPressed);
  wire(infoButton, &EndlessMenuOverlay::OnInfoPressed);
  wire(playAgainButton, &EndlessMenuOverlay::OnPlayAgainPressed);
  wire(highScoresButton, &EndlessMenuOverlay::OnHighScoresPressed);
}

void EndlessMenuOverlay::RefreshPreviewCamera() {
  Camera* preview = previewCamera.get();
  if (!preview) return;
  preview->SetEnabled(world().ActiveSceneName() != gameplaySceneName);
}

void EndlessMenuOverlay::EnsureRuntimeInitialized() {
  ResolveParts();
  FindGameplayCamera();
  ComputeMenuPositions();
  WireButtons();
  RefreshPreviewCamera();
  if (!isRuntimeInitialized) {
    ForceClosedInitialState();
    isRuntimeInitialized = true;
  }
}

void EndlessMenuOverlay::SetMenuVisibleImmediate(bool visible) {
  GameObject* panel = menuSlideRoot.get();
  if (!panel) return;
  if (visible) panel->SetActive(true);
  if (RectTransform* rt = menuRect.get())
    rt->anchoredPosition = visible ? menuRectOnScreenPos : menuRectOffScreenPos;
  else
    panel->SetLocalPosition(visible ? menuWorldOnScreenPos : menuWorldOffScreenPos);
  if (!visible) panel->SetActive(false);
}

void EndlessMenuOverlay::ResetGameplayCameraImmediate() {
  Camera* cam = gameplayCamera.get();
  if (!cam) return;
  world().tweens().KillTarget(&cam->gameObject());
  cam->gameObject().SetPosition(gameplayCameraBasePos);
}

void EndlessMenuOverlay::SetToggleInteractable(bool on) {
  if (Button* b = toggleButton.get()) b->interactable = on;
}

void EndlessMenuOverlay::ForceClosedInitialState() {
  isMenuOpen = isAnimatingMenu = isGameOverVisible = false;
  SetMenuVisibleImmediate(false);
  if (GameObject* g = gameOverRoot.get()) g->SetActive(false);
  SetToggleInteractable(true);
  if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(false);
  ResetGameplayCameraImmediate();
}

void EndlessMenuOverlay::ToggleMenu() {
  if (isAnimatingMenu || IsGameOverVisible()) return;
  if (GameManager* gm = GameManager::Instance(); gm && gm->IsGameFinished()) return;
  if (isMenuOpen)
    CloseMenu();
  else
    OpenMenu();
}

void EndlessMenuOverlay::ToggleMenuFromExternalButton() {
  EnsureRuntimeInitialized();
  ToggleMenu();
}

// The panel's slide to its on- or off-screen place and, with a gameplay
// camera, the camera's rise or return, together over the same time.
Sequence EndlessMenuOverlay::SlidePanelAndCamera(bool open) {
  GameObject* panel = menuSlideRoot.get();
  TweenManager& tm = world().tweens();
  tm.KillTarget(panel);
  Sequence s = tm.NewSequence().SetTarget(this, Life());
  if (RectTransform* rt = menuRect.get()) {
    Ref<RectTransform> r = menuRect;
    s.Append(tm.FromTo(
                   rt->anchoredPosition, open ? menuRectOnScreenPos : menuRectOffScreenPos,
                   [r](Vec2 v) {
                     if (RectTransform* x = r.get()) x->anchoredPosition = v;
                   },
                   menuAnimationDuration)
                 .SetEase(menuAnimationEase)
                 .SetTarget(panel, panel->Life()));
  } else {
    s.Append(tween::MoveLocal(tm, *panel, open ? menuWorldOnScreenPos : menuWorldOffScreenPos,
                              menuAnimationDuration)
                 .SetEase(menuAnimationEase));
  }
  if (Camera* cam = gameplayCamera.get())
    s.Join(tween::MoveY(tm, cam->gameObject(), gameplayCameraBasePos.y + (open ? gameplaySlideOffsetY : 0.0f),
                        menuAnimationDuration)
               .SetEase(menuAnimationEase));
  return s;
}

void EndlessMenuOverlay::OpenMenu() {
  EnsureRuntimeInitialized();
  GameObject* panel = menuSlideRoot.get();
  if (!panel || isMenuOpen || isAnimatingMenu || isGameOverVisible) return;
  if (GameObject* g = gameOverRoot.get(); g && g->activeInHierarchy()) return;
  FindGameplayCamera();
  isMenuOpen = true;
  isAnimatingMenu = true;
  SetToggleInteractable(false);
  if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(true);
  panel->SetActive(true);
  if (menuRect)
    menuRect->anchoredPosition = menuRectOffScreenPos;
  else
    panel->SetLocalPosition(menuWorldOffScreenPos);
  Sequence s = SlidePanelAndCamera(true);
  Ref<EndlessMenuOverlay> self = RefTo<EndlessMenuOverlay>();
  s.OnComplete([self] {
    if (auto* o = self.get()) {
      o->isAnimatingMenu = false;
      o->SetToggleInteractable(true);
    }
  });
}

void EndlessMenuOverlay::CloseMenu() {
  EnsureRuntimeInitialized();
  CloseMenuCore();
}

void EndlessMenuOverlay::RequestClose() { CloseMenuCore(); }

void EndlessMenuOverlay::CloseMenuCore() {
  GameObject* panel = menuSlideRoot.get();
  if (!panel || !isMenuOpen || isAnimatingMenu) return;
  isMenuOpen = false;
  isAnimatingMenu = true;
  SetToggleInteractable(false);
  Sequence s = SlidePanelAndCamera(false);
  Ref<EndlessMenuOverlay> self = RefTo<EndlessMenuOverlay>();
  s.OnComplete([self] {
    auto* o = self.get();
    if (!o) return;
    o->isAnimatingMenu = false;
    o->SetMenuVisibleImmediate(false);
    o->SetToggleInteractable(!o->isGameOverVisible);
    if (!o->isGameOverVisible)
      if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(false);
  });
}

void EndlessMenuOverlay::ForceCloseMenuImmediate() {
  isMenuOpen = false;
  isAnimatingMenu = false;
  if (GameObject* panel = menuSlideRoot.get()) world().tweens().KillTarget(panel);
  SetMenuVisibleImmediate(false);
  ResetGameplayCameraImmediate();
}

void EndlessMenuOverlay::ShowGameOver(int finalScore, int highScore) {
  EnsureRuntimeInitialized();
  ForceCloseMenuImmediate();
  GameObject* g = gameOverRoot.get();
  if (!g) {
    isGameOverVisible = false;
    return;
  }
  isGameOverVisible = true;
  g->SetActive(true);
  UpdateScoreTexts(finalScore, highScore);
  SetToggleInteractable(false);
  if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(true);
}

void EndlessMenuOverlay::UpdateScoreTexts(int finalScore, int highScore) {
  if (GameObject* over = gameOverRoot.get()) {
    FindInto(scoreText, *over, {"EndlessScoreText", "Score", "ScoreText"});
    FindInto(highScoreText, *over, {"HiscoreText", "HighScore", "HighScoreText"});
    FindInto(scoreTextLegacy, *over, {"EndlessScoreText", "Score", "ScoreText"});
    FindInto(highScoreTextLegacy, *over, {"HiscoreText", "HighScore", "HighScoreText"});
  }
  const std::string s = std::to_string(finalScore), h = std::to_string(highScore);
  if (TextLabel* l = scoreText.get()) l->SetText(s);
  if (UiText* l = scoreTextLegacy.get()) l->SetText(s);
  if (TextLabel* l = highScoreText.get()) l->SetText(h);
  if (UiText* l = highScoreTextLegacy.get()) l->SetText(h);
}

void EndlessMenuOverlay::OnSoundPressed() {
  if (SoundManager* sm = SoundManager::I()) sm->ToggleSfx();
}
void EndlessMenuOverlay::OnMusicPressed() {
  if (SoundManager* sm = SoundManager::I()) sm->ToggleMusic();
}
void EndlessMenuOverlay::OnInfoPressed() { EndlessWorldUiController::OpenDeveloperUrl(developerUrl); }
void EndlessMenuOverlay::OnPlayAgainPressed() {
  if (GameManager* gm = GameManager::Instance()) gm->RestartCurrentScene();
}
void EndlessMenuOverlay::OnHighScoresPressed() { HighScoresPanel::OpenBoardOrPanel(); }

void EndlessMenuOverlay::OnAnySceneLoaded() {
  isRuntimeInitialized = false;
  EnsureRuntimeInitialized();
}
void EndlessMenuOverlay::OnAnySceneUnloaded() { RefreshPreviewCamera(); }

void RegisterEndlessMenuOverlay() {
  ComponentRegistry::Get().Register<EndlessMenuOverlay>("EndlessMenuOverlay");
}

}  // namespace qs::game
