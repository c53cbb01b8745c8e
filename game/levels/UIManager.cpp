#include "game/levels/UIManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/levels/AnimatedButton.h"
#include "game/levels/ScreenOverlayFader.h"

namespace qs::game {

UIManager* UIManager::Instance() { return SingleInstance<UIManager>::Get(); }

void UIManager::ReadFields(FieldReader& f) {
  f.ComponentRef("menuPanel", menuPanel);
  f.ComponentRef("menuToggleButton", menuToggleButton);
  f("animationDuration", animationDuration)("animationEase", animationEase)("offScreenOffset",
                                                                            offScreenOffset);
}

void UIManager::Awake() { SingleInstance<UIManager>::ClaimOrDestroyObject(*this); }

void UIManager::OnDestroy() {
  if (Button* b = menuToggleButton.get(); b && toggleListener_) b->onClick.RemoveListener(toggleListener_);
  SingleInstance<UIManager>::Release(*this);
}

void UIManager::Start() {
  RectTransform* panel = menuPanel.get();
  Button* toggle = menuToggleButton.get();
  RectTransform* rect = toggle ? toggle->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!panel || !toggle || !rect) {
    SetEnabled(false);
    return;
  }
  toggleRect = rect->RefTo<RectTransform>();
  menuPanelOnScreenPos = panel->anchoredPosition;
  menuPanelOffScreenPos = menuPanelOnScreenPos + Vec2{0, offScreenOffset};
  toggleButtonOnScreenPos = rect->anchoredPosition;
  toggleButtonOffScreenPos = toggleButtonOnScreenPos + Vec2{0, offScreenOffset};
  panel->anchoredPosition = menuPanelOffScreenPos;
  isMenuOpen = false;
  toggle->onClick.RemoveAllListeners();
  Ref<UIManager> self = RefTo<UIManager>();
  toggleListener_ = toggle->onClick.AddListener([self] {
    if (UIManager* ui = self.get()) ui->ToggleMenu();
  });
  // Replacing the listeners took the button's press punch with them.
  if (AnimatedButton* punch = toggle->gameObject().GetComponent<AnimatedButton>()) punch->Rebind();
}

bool UIManager::IsSliding() const {
  RectTransform* panel = menuPanel.get();
  return panel && world().tweens().IsTweeningTarget(panel);
}

void UIManager::ToggleMenu() {
  if (isMenuOpen) {
    SoundManager::Play(SfxID::ButtonUp);
    CloseMenu();
    return;
  }
  GameManager* gm = GameManager::Instance();
  ScreenOverlayFader* fader = ScreenOverlayFader::Instance();
  if (fader && fader->IsTransitioning()) {
    fader->ShowRefusal();  // a press on a covered screen is refused where it can be seen
    return;
  }
  if (gm && gm->IsGameFinished()) return;
  SoundManager::Play(SfxID::ButtonPressed);
  OpenMenu();
}

void UIManager::Slide(Vec2 panelTo, Vec2 toggleTo, std::function<void()> onDone) {
  TweenManager& tm = world().tweens();
  for (auto [rect, to] : {std::pair{menuPanel.get(), panelTo}, std::pair{toggleRect.get(), toggleTo}}) {
    RectTransform* r = rect;
    Tween t = tm.To([r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; }, to,
                    animationDuration)
                  .SetEase(animationEase)
                  .SetTarget(r, r->Life());
    if (onDone && r == menuPanel.get()) t.OnComplete(std::move(onDone));
  }
}

// While the menu is open the board takes no presses: its buttons lie over
// the board's top rows. The board listens again once the panel is away, so
// the tap that closed the menu does not also start a word.
void UIManager::BlockBoard(bool blocked) {
  if (GameManager* gm = GameManager::Instance()) gm->SetExternalInputBlocked(blocked);
}

void UIManager::OpenMenu() {
  if (isMenuOpen || !menuPanel || !toggleRect || IsSliding()) return;
  isMenuOpen = true;
  BlockBoard(true);
  Slide(menuPanelOnScreenPos, toggleButtonOffScreenPos, {});
}

void UIManager::CloseMenu() {
  if (!isMenuOpen || !menuPanel || !toggleRect || IsSliding()) return;
  isMenuOpen = false;
  Ref<UIManager> self = RefTo<UIManager>();
  Slide(menuPanelOffScreenPos, toggleButtonOnScreenPos, [self] {
    if (UIManager* ui = self.get(); ui && !ui->isMenuOpen) ui->BlockBoard(false);
  });
}

void UIManager::UpdateNavigationButtons(bool canGoNext, bool canGoPrevious) {
  canGoNext_ = canGoNext;
  canGoPrevious_ = canGoPrevious;
}

void UIManager::Update() {
  // Escape or the system back key works the menu's toggle, with its rules.
  if (world().input().BackPressed()) {
    ToggleMenu();
    return;
  }
  if (!isMenuOpen || !world().screenUi()) return;
  // A tap anywhere outside the interface closes the menu (a touch, or the
  // mouse on desktop).
  const Input& in = world().input();
  const Touch* t = in.FirstTouch();
  const bool touchBegan = t && t->phase == Touch::Phase::Began;
  if ((touchBegan || in.PointerPressed()) && !in.PointerOverUi()) CloseMenu();
}

}  // namespace qs::game
