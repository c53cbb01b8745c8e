#pragma once
// The level mode's end panel: a board that drops in with a "Out of moves"
// header and a play button that rocks until it is clicked; the click zooms
// the button and reloads the level. It shows once. Scenes call Show and
// PlayAgain through their own wiring (EndGamePanelOpener, LevelMenuButton).

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

class EndGamePanel : public Component {
 public:
  static constexpr const char* BTN_SWAY_ID = "PlayBtnSway";
  // The header of a lost level, over the button that plays it again.
  static constexpr const char* kLostHeader = "Out of moves";
  const char* TypeName() const override { return "EndGamePanel"; }
  void ReadFields(FieldReader& f);

  Ref<GameObject> board;
  Ref<TextLabel> headerText;
  Ref<GameObject> playBtn;
  float enterDur = 0.4f;
  Vec3 hiddenPos{0, 6, -8};
  float swayAngle = 6;
  float swayDur = 0.6f;
  float clickZoom = 1.25f;
  float clickDur = 0.18f;
  bool shown = false;

  void Show();
  void PlayAgain();

  void Awake() override;

 private:
  void StartPlayBtnSway();
};

}  // namespace qs::game
