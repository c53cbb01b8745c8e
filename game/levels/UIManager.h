#pragma once
// The level mode's screen menu: a panel that slides down from above the
// screen when its toggle is pressed (the toggle slides up out of view at the
// same time) and slides back on the next toggle press or a tap outside the
// interface. It cannot be opened while the run is over or the screen fader
// is busy. One live instance; a later copy removes its whole object.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace qs {
class Button;
class RectTransform;
}  // namespace qs

namespace qs::game {

class UIManager : public Component {
 public:
  const char* TypeName() const override { return "UIManager"; }
  void ReadFields(FieldReader& f);
  static UIManager* Instance();

  // --- scene settings ---
  Ref<RectTransform> menuPanel;
  Ref<Button> menuToggleButton;
  float animationDuration = 0.3f;
  Ease animationEase = Ease::OutBack;
  float offScreenOffset = 120;

  // --- run-time ---
  bool isMenuOpen = false;
  Vec2 menuPanelOnScreenPos{}, menuPanelOffScreenPos{};
  Vec2 toggleButtonOnScreenPos{}, toggleButtonOffScreenPos{};
  Ref<RectTransform> toggleRect;

  void ToggleMenu();
  void OpenMenu();
  void CloseMenu();
  // The fader reports which neighbours may be entered; the buttons stay as
  // they are (a locked level answers its click with the cancel sound).
  void UpdateNavigationButtons(bool canGoNext, bool canGoPrevious);
  bool LastCanGoNext() const { return canGoNext_; }
  bool LastCanGoPrevious() const { return canGoPrevious_; }
  bool IsSliding() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Slide(Vec2 panelTo, Vec2 toggleTo, std::function<void()> onDone);
  static void BlockBoard(bool blocked);
  int toggleListener_ = 0;
  bool canGoNext_ = true, canGoPrevious_ = true;
};

}  // namespace qs::game
