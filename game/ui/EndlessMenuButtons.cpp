#include "game/ui/EndlessMenuButtons.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/render/Triangle.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/components/Info.h"
#include "game/save/SaveManager.h"
#include "game/services/LeaderboardService.h"
#include "game/ui/DailyMenuButton.h"
#include "game/ui/EndlessMenuAudioToggleButton.h"
#include "game/ui/EndlessMenuOverlay.h"
#include "game/ui/EndlessRefs.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/ui/HighScoresPanel.h"
#include "game/ui/OptionsPanel.h"
#include "game/ui/StatisticsPanel.h"

namespace qs::game {

bool MenuPressCounts() {
  const EndlessWorldUiController* c = EndlessWorldUiController::Instance();
  return c && c->IsMenuOpen() && !c->IsGameOverVisible() && !c->IsTutorialVisible();
}

namespace {

using Ui = EndlessWorldUiController;

GameObject* FirstNamed(GameObject& root, bool descendants) {
  auto named = [](const GameObject& o) { return o.name() == "TopLook" || o.name() == "look"; };
  if (named(root)) return &root;
  for (GameObject* c : root.Children()) {
    if (named(*c)) return c;
    if (descendants)
      if (GameObject* hit = FirstNamed(*c, true)) return hit;
  }
  return nullptr;
}

}  // namespace

// --- the family ---

void EndlessMenuPressButton::ReadCommonFields(FieldReader& f) {
  f("actionDelay", actionDelay)("topLookPressOffsetY", topLookPressOffsetY)("pressDuration", pressDuration);
  f.ObjectRef("topLook", topLook);
}

float EndlessMenuPressButton::Step() const { return std::max(0.01f, pressDuration); }
float EndlessMenuPressButton::Dip() const { return std::max(0.0f, topLookPressOffsetY); }
float EndlessMenuPressButton::EffectiveActionDelay() const { return std::max(0.0f, actionDelay); }

void EndlessMenuPressButton::Initialize() {
  if (initialized) return;
  initialized = true;
  GameObject* target = topLook.get();
  if (!target) target = FirstNamed(gameObject(), SearchesDescendantsForTarget());
  if (!target) target = &gameObject();
  pressTarget = target->GetRef();
  pressBaseLocalPosition = target->LocalPosition();
}

void EndlessMenuPressButton::ResetPressVisualStateImmediate() {
  if (GameObject* t = pressTarget.get()) {
    world().tweens().KillTarget(t);
    t->SetLocalPosition(pressBaseLocalPosition);
  }
}

void EndlessMenuPressButton::OnEnable() {
  if (initialized) ResetPressVisualStateImmediate();
}

void EndlessMenuPressButton::OnDisable() {
  if (!initialized) return;
  pendingActionTween.Kill();
  pendingActionTween = Tween();
  ResetPressVisualStateImmediate();
  isPointerHeld = false;
}

void EndlessMenuPressButton::PlayPress(bool down) {
  GameObject* t = pressTarget.get();
  if (!t) return;
  world().tweens().KillTarget(t);
  const Vec3 to = down ? pressBaseLocalPosition - Vec3{0, Dip(), 0} : pressBaseLocalPosition;
  tween::MoveLocal(world().tweens(), *t, to, Step()).SetEase(Ease::OutQuad);
}

void EndlessMenuPressButton::PlayClickPress() {
  GameObject* t = pressTarget.get();
  if (!t) return;
  TweenManager& tm = world().tweens();
  tm.KillTarget(t);
  Sequence s = tm.NewSequence().SetTarget(t, t->Life());
  s.Append(
      tween::MoveLocal(tm, *t, pressBaseLocalPosition - Vec3{0, Dip(), 0}, Step()).SetEase(Ease::OutQuad));
  s.Append(tween::MoveLocal(tm, *t, pressBaseLocalPosition, Step()).SetEase(Ease::InQuad));
}

void EndlessMenuPressButton::OnPointerDown() {
  if (!initialized || !CanPress()) return;
  isPointerHeld = true;
  SoundManager::Play(SfxID::ButtonPressed, 1);
  PlayPress(true);
}

void EndlessMenuPressButton::OnPointerExit() {
  if (!initialized || !isPointerHeld) return;
  isPointerHeld = false;
  PlayPress(false);
}

void EndlessMenuPressButton::OnPointerClick() {
  if (!initialized || !CanPress()) return;
  isPointerHeld = false;
  PlayClickPress();
  SoundManager::Play(SfxID::ButtonUp, 1);
  pendingActionTween.Kill();
  pendingActionTween = Tween();
  if (RunsAtOnce()) {
    RunAction();
    return;
  }
  Ref<EndlessMenuPressButton> self = RefTo<EndlessMenuPressButton>();
  pendingActionTween = world()
                           .tweens()
                           .DelayedCall(EffectiveActionDelay(),
                                        [self] {
                                          if (auto* b = self.get()) b->RunAction();
                                        })
                           .SetTarget(this, Life());
}

// --- the action button ---

void EndlessMenuActionButton::ReadFields(FieldReader& f) {
  ReadCommonFields(f);
  f.Enum("action", action,
         {{"None", ButtonAction::None},
          {"OpenUrl", ButtonAction::OpenUrl},
          {"OpenTutorial", ButtonAction::OpenTutorial},
          {"PlayTutorial", ButtonAction::PlayTutorial},
          {"CloseTutorial", ButtonAction::CloseTutorial},
          {"ShowLeaderboard", ButtonAction::ShowLeaderboard},
          {"Quit", ButtonAction::Quit},
          {"Restart", ButtonAction::Restart},
          {"ShowStatistics", ButtonAction::ShowStatistics},
          {"ShowOptions", ButtonAction::ShowOptions}});
  f("url", url)("playButtonPressedScale", playButtonPressedScale)(
      "playButtonOvershootScale", playButtonOvershootScale)("playButtonFadeOutDuration",
                                                            playButtonFadeOutDuration);
}

void EndlessMenuActionButton::Initialize() {
  if (initialized) return;
  EndlessMenuPressButton::Initialize();
  buttonBaseLocalScale = gameObject().LocalScale();
  CachePlayTriangleShapes();
  // A link with nowhere real to go is not offered at all.
  if (action == ButtonAction::OpenUrl && !IsRealWebAddress(url)) gameObject().SetActive(false);
}

void EndlessMenuActionButton::OnEnable() {
  // Where the game cannot quit (a browser tab), the quit button is not
  // offered: it goes the moment it would show.
  if (action == ButtonAction::Quit && !Ui::QuitOffered(world())) {
    gameObject().SetActive(false);
    return;
  }
  EndlessMenuPressButton::OnEnable();
}

void EndlessMenuActionButton::CachePlayTriangleShapes() {
  playTriangleShapes.clear();
  playTriangleBaseColors.clear();
  if (!IsPlayButton()) return;
  for (GameObject* c : gameObject().Children())
    for (Triangle* t : c->GetComponents<Triangle>()) playTriangleShapes.push_back(t->RefTo<Triangle>());
  if (playTriangleShapes.empty())
    for (Triangle* t : gameObject().GetComponentsInChildren<Triangle>(true))
      if (&t->gameObject() != &gameObject()) playTriangleShapes.push_back(t->RefTo<Triangle>());
  for (const Ref<Triangle>& t : playTriangleShapes)
    playTriangleBaseColors.push_back(t ? t->color : Color::White());
}

void EndlessMenuActionButton::RestorePlayTriangles() {
  for (size_t i = 0; i < playTriangleShapes.size(); ++i)
    if (Triangle* t = playTriangleShapes[i].get()) {
      world().tweens().KillTarget(t);
      t->color = playTriangleBaseColors[i];
    }
}

void EndlessMenuActionButton::ResetPressVisualStateImmediate() {
  EndlessMenuPressButton::ResetPressVisualStateImmediate();
  world().tweens().KillTarget(&gameObject());
  gameObject().SetLocalScale(buttonBaseLocalScale);
  RestorePlayTriangles();
}

bool EndlessMenuActionButton::CanPress() const {
  Ui* c = Ui::Instance();
  if (!c || c->IsGameOverVisible()) return false;
  switch (action) {
    case ButtonAction::PlayTutorial:
    case ButtonAction::CloseTutorial:
      return c->IsTutorialVisible();
    case ButtonAction::None:
    case ButtonAction::OpenUrl:
    case ButtonAction::OpenTutorial:
    case ButtonAction::ShowLeaderboard:
    case ButtonAction::Quit:
    case ButtonAction::Restart:
    case ButtonAction::ShowStatistics:
    case ButtonAction::ShowOptions:
      return c->IsMenuOpen() && !c->IsTutorialVisible();
  }
  return false;
}

float EndlessMenuActionButton::EffectiveActionDelay() const {
  const float base = std::max(0.0f, actionDelay);
  if (!IsPlayButton()) return base;
  const float fade = playTriangleShapes.empty() ? 0.0f : std::max(0.01f, playButtonFadeOutDuration);
  return std::max(base, 2.5f * Step() + fade);
}

bool EndlessMenuActionButton::RunsAtOnce() const {
  const Platform* p = world().platform();
  return IsPlayButton() && p && p->Kind() == PlatformKind::Web;
}

void EndlessMenuActionButton::PlayPress(bool down) {
  if (!IsPlayButton()) {
    EndlessMenuPressButton::PlayPress(down);
    return;
  }
  GameObject& o = gameObject();
  world().tweens().KillTarget(&o);
  const Vec3 to =
      down ? buttonBaseLocalScale * std::max(0.05f, playButtonPressedScale) : buttonBaseLocalScale;
  tween::Scale(world().tweens(), o, to, Step()).SetEase(Ease::OutQuad);
}

void EndlessMenuActionButton::PlayClickPress() {
  if (!IsPlayButton()) {
    EndlessMenuPressButton::PlayClickPress();
    return;
  }
  GameObject& o = gameObject();
  TweenManager& tm = world().tweens();
  tm.KillTarget(&o);
  const float d = Step();
  Sequence s = tm.NewSequence().SetTarget(&o, o.Life());
  s.Append(tween::Scale(tm, o, buttonBaseLocalScale * std::max(0.05f, playButtonPressedScale), d)
               .SetEase(Ease::OutQuad));
  s.Append(tween::Scale(tm, o, buttonBaseLocalScale * std::max(0.05f, playButtonOvershootScale), 0.8f * d)
               .SetEase(Ease::OutQuad));
  s.Append(tween::Scale(tm, o, buttonBaseLocalScale, 0.7f * d).SetEase(Ease::InOutQuad));
  bool first = true;
  for (const Ref<Triangle>& r : playTriangleShapes)
    if (Triangle* t = r.get()) {
      Tween fade =
          tween::Fade(tm, *t, 0.0f, std::max(0.01f, playButtonFadeOutDuration)).SetEase(Ease::OutQuad);
      if (first)
        s.Append(fade);
      else
        s.Join(fade);
      first = false;
    }
}

void EndlessMenuActionButton::RunAction() {
  Ui* c = Ui::Instance();
  switch (action) {
    case ButtonAction::None:
      break;
    case ButtonAction::OpenUrl:
      Ui::OpenDeveloperUrl(url);
      break;
    case ButtonAction::OpenTutorial:
      if (c) c->HandleTutorialOpenPressed();
      break;
    case ButtonAction::PlayTutorial:
      if (c) c->HandleTutorialPlayPressed();
      break;
    case ButtonAction::CloseTutorial:
      if (c) c->HandleTutorialExitPressed();
      break;
    case ButtonAction::ShowLeaderboard:
      HighScoresPanel::OpenBoardOrPanel();
      break;
    case ButtonAction::Quit:
      Ui::QuitApplication();
      break;
    case ButtonAction::ShowStatistics:
      if (StatisticsPanel* panel = StatisticsPanel::Instance()) panel->Open();
      break;
    case ButtonAction::ShowOptions:
      if (OptionsPanel* panel = OptionsPanel::Instance()) panel->Open();
      break;
    case ButtonAction::Restart:
      hooks::RecordAbandonedEndlessRun();
      SaveManager::Delete();
      if (GameManager* gm = GameManager::Instance()) gm->RestartCurrentScene();
      break;
  }
}

// --- theme, back, play again ---

void EndlessMenuBackgroundColorButton::ReadFields(FieldReader& f) {
  ReadCommonFields(f);
  f.ComponentRef("colorDot", colorDot);
}

void EndlessMenuBackgroundColorButton::Initialize() {
  if (initialized) return;
  EndlessMenuPressButton::Initialize();
  if (!colorDot) SetColorDot(gameObject().GetComponentInChildren<EndlessMenuColorDotRef>(true));
}

void EndlessMenuBackgroundColorButton::SetColorDot(EndlessMenuColorDotRef* dot) {
  colorDot = dot ? dot->RefTo<EndlessMenuColorDotRef>() : Ref<EndlessMenuColorDotRef>();
}

Color EndlessMenuBackgroundColorButton::PickedColor() const {
  EndlessMenuColorDotRef* d = colorDot.get();
  // A button in a menu that has not been shown yet has not awoken.
  if (!d) d = gameObject().GetComponentInChildren<EndlessMenuColorDotRef>(true);
  if (d) {
    // The dot may not have awoken yet when the controller asks.
    d->TakeShapeIfUnset();
    return d->GetDotColor();
  }
  return Color::White();
}

bool EndlessMenuBackgroundColorButton::IsNightModeTheme() const {
  return gameObject().GetComponent<NightMode>() != nullptr;
}

bool EndlessMenuBackgroundColorButton::CanPress() const { return MenuPressCounts(); }

void EndlessMenuBackgroundColorButton::RunAction() {
  if (Ui* c = Ui::Instance()) c->HandleBackgroundColorPicked(PickedColor(), IsNightModeTheme());
}

bool BackToGameButton::CanPress() const { return MenuPressCounts(); }
void BackToGameButton::RunAction() {
  if (Ui* c = Ui::Instance()) c->HandleBackPressed();
}

bool PlayAgainButton::CanPress() const {
  Ui* c = Ui::Instance();
  return c && c->IsGameOverVisible();
}
void PlayAgainButton::RunAction() {
  if (Ui* c = Ui::Instance()) c->HandlePlayAgainPressed();
}

// --- restart ---

bool Restart::CanPress() const { return !restartInProgress && MenuPressCounts(); }

void Restart::ExecuteRestart() {
  if (restartInProgress) return;
  restartInProgress = true;
  float wait = 0.5f;
  if (EndlessMenuOverlay* overlay = EndlessMenuOverlay::Instance()) {
    overlay->EnsureRuntimeInitialized();
    overlay->ToggleMenu();
    wait = overlay->MenuAnimationDuration() + 0.1f;
  } else if (Ui* c = Ui::Instance()) {
    c->HandleBackPressed();
  }
  world()
      .tweens()
      .DelayedCall(wait,
                   [] {
                     hooks::RecordAbandonedEndlessRun();
                     SaveManager::ClearSnapshot();
                     SaveManager::Delete();
                     if (GameManager* gm = GameManager::Instance())
                       gm->RestartCurrentSceneWithBoardShrink(0.35f);
                   })
      .SetTarget(this, Life());
}

// --- another scene ---

void EndlessMenuSceneButton::ReadFields(FieldReader& f) {
  ReadCommonFields(f);
  f("sceneName", sceneName);
}

bool EndlessMenuSceneButton::CanPress() const { return MenuPressCounts(); }

void EndlessMenuSceneButton::RunAction() {
  const auto& list = world().BuildList();
  const bool inBuild =
      std::any_of(list.begin(), list.end(), [this](const SceneInfo& s) { return s.name == sceneName; });
  if (!inBuild) {
    if (!missingReported_)
      Log::Info("[EndlessUi] The build has no scene \"" + sceneName + "\"; the button does nothing.");
    missingReported_ = true;
    return;
  }
  // The run on this board is only in memory until a pause: write it now, so
  // no exit while the other scene plays can lose it.
  SaveManager::FlushToDisk();
  world().LoadScene(sceneName);
}

void RegisterEndlessMenuButtons() {
  auto& r = ComponentRegistry::Get();
  r.Register<EndlessMenuActionButton>("EndlessMenuActionButton");
  r.Register<EndlessMenuBackgroundColorButton>("EndlessMenuBackgroundColorButton");
  r.Register<BackToGameButton>("BackToGameButton",
                               [](BackToGameButton& b, FieldReader& f) { b.ReadCommonFields(f); });
  r.Register<PlayAgainButton>("PlayAgainButton",
                              [](PlayAgainButton& b, FieldReader& f) { b.ReadCommonFields(f); });
  r.Register<Restart>("Restart", [](Restart& b, FieldReader& f) { b.ReadCommonFields(f); });
  r.Register<EndlessMenuSceneButton>("EndlessMenuSceneButton");
  RegisterEndlessMenuAudioToggleButton();
  RegisterEndlessMenuOverlay();
  RegisterStatisticsPanel();
  RegisterOptionsPanel();
  RegisterDailyComponents();
}

}  // namespace qs::game
