#pragma once
// A light hint for a first-time endless player: one line of text that says
// what to do next ("tap a word card", "drag it across the board", "tap a
// glowing marker") until the player has done each move once. The moves done
// are remembered in the settings store, so the hint never comes back once
// learnt. In activation mode card taps do nothing; a tap away from the
// markers there brings the marker line back for a moment even when it has
// been learnt, so the player is never left wondering why the cards are dead.
// The hint only reads the board; it never takes input.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace qs {
class TextLabel;
class RoundedRect;
}  // namespace qs

namespace qs::game {

class EndlessFirstTimeHint : public Component {
 public:
  const char* TypeName() const override { return "EndlessFirstTimeHint"; }

  enum class Move { Pick = 0, Draw = 1, TapMarker = 2 };
  static constexpr const char* kPickedKey = "Endless_Hint_Picked";
  static constexpr const char* kDrawnKey = "Endless_Hint_Drawn";
  static constexpr const char* kMarkerKey = "Endless_Hint_MarkerTapped";

  std::string pickText = "Tap a card";
  std::string drawText = "Drag across the board to write it";
  std::string markerText = "Tap a glowing marker to unlock a tile";
  float fontSize = 0.36f;
  Color textColor{1, 1, 1, 0.92f};
  Color plateColor{0.09f, 0.12f, 0.2f, 0.78f};
  float fadeDuration = 0.25f;
  float showDelay = 0.6f;      // after the board settles, so the hint does not flicker between moves
  float reminderDuration = 3;  // the marker line after a tap that did nothing
  int sortingOrder = 60;

  // Whether the player has done this move at least once (stored).
  static bool Learnt(Move m);
  static void MarkLearnt(Move m);

  void Awake() override;
  void LateUpdate() override;

  // The line shown now ("" when hidden), for the state dump and tests.
  const std::string& ShownText() const { return shown_; }

 private:
  const std::string* Wanted();
  void Show(const std::string& text);
  void Fade(float alpha);

  TextLabel* label_ = nullptr;
  RoundedRect* plate_ = nullptr;
  std::string shown_;
  float alpha_ = 0;
  Tween fade_;
  float wantedFor_ = 0;
  const std::string* lastWanted_ = nullptr;
  float reminderUntil_ = -1;
  bool wasDrawing_ = false;
  bool wasActivating_ = false;
};

}  // namespace qs::game
