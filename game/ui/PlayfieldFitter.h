#pragma once
// Fits the play screen to the window: on the main camera of a play scene
// (endless or level), it sizes and places the camera and places the card
// stack so that the board, its bar and heads-up row and the full card stack
// show whole inside the safe area at any aspect ratio, portrait or landscape
// (the stack moves beside the board when the window is wide), and clear of
// the screen-space buttons. The menu area and the tutorial panel get their
// own camera size; while the camera slides between the board and the menu
// the size follows it. Dimming panels are widened to cover the whole view.
// It works again whenever the window, its safe area, the board or the width
// of the BEST plate (a record with more digits) changes.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/PlayfieldLayout.h"

namespace qs {
class Camera;
class RectTransform;
}  // namespace qs

namespace qs::game {

class PlayfieldFitter : public Component {
 public:
  const char* TypeName() const override { return "PlayfieldFitter"; }

  float margin = 0.25f;  // world units kept free inside the safe area
  float gap = 0.2f;      // between blocks and around screen buttons
  // The card stack's extent beyond its cards: the selection arrows at the sides.
  float cardSideExtent = 0.5f;
  // Named objects that belong to the top block besides the board, the bar and
  // the heads-up score, counted hidden or shown: the endless first-move hint
  // under the heads-up row, a level's title.
  std::vector<std::string> alsoFit{"FirstTimeHint", "LevelLabel"};
  // Named objects that mark a place on the card stack without being under it
  // (where the first level's finger points at the cards): they move with it.
  std::vector<std::string> moveWithCards{"TutorialCardHint"};

  static PlayfieldFitter* Instance();
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Works out and applies the layout now.
  void Fit();
  const PlayfieldLayout& Layout() const { return layout_; }
  float MenuOrthographicSize() const { return menuSize_; }

 private:
  PlayfieldLayoutInput Gather(Camera& cam) const;
  float FitMenu(const PlayfieldLayoutInput& in) const;
  void CoverViewWithHiders(const Camera& cam);
  bool InputsChanged(const Camera& cam) const;
  void KeepTogglesInSafeArea(Vec2 screen, const Rect& safe);

  PlayfieldLayout layout_;
  std::optional<float> designCardsX_;
  std::vector<std::pair<Ref<RectTransform>, Vec2>> togglePlaces_;  // as the scene placed them
  float menuSize_ = 0, menuY_ = 0;
  bool fitted_ = false;
  Vec2 lastScreen_{};
  Rect lastSafe_{};
  size_t lastBoardCount_ = 0;
  Rect lastTop_{};
};

void RegisterPlayfieldFitter();

}  // namespace qs::game
