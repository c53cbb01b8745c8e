#pragma once
// The game's own mouse cursor: an image on top of everything that follows
// the mouse (or the first touch) with smoothing on real time, so it keeps
// moving while game time is paused, and shrinks a little while pressed. The
// system cursor is hidden while it lives. It survives scene loads with its
// overlay; the copy in a reloaded scene removes itself. Phones have no mouse
// cursor to replace, so there it removes itself too. It is hidden while the
// mouse is outside the window.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/pointer/PointerOverlay.h"

namespace qs::game {

class CursorManager : public Component {
 public:
  const char* TypeName() const override { return "CursorManager"; }

  std::string cursorSprite = "images/cursor.png";
  Vec2 hotspot{0, 0};  // sprite pixels from its top-left corner
  Color pointerColor = Color::White();
  Vec2 pointerOffset{0, 0};  // reference pixels
  // Drawn height in pixels on a window 1080 px tall; the overlay scales it with
  // the window's height and the width follows the image. 0: the image's own size.
  float referenceHeight = 32;
  float baseScale = 1;
  float clickScale = 0.85f;
  float posSmoothSpeed = 15;    // per second
  float scaleSmoothSpeed = 12;  // per second

  static CursorManager* Instance();
  // Gives every scene a cursor: creates a lasting one when none lives (a game
  // started on a scene without its own).
  static void EnsureInstance(World& world);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  const PointerOverlay& Overlay() const { return overlay_; }
  Vec3 SmoothPosition() const { return smoothPos_; }
  bool IsPressed() const { return isPressed_; }

 private:
  PointerOverlay overlay_;
  Vec3 smoothPos_{};
  bool isPressed_ = false;
  bool hidSystemCursor_ = false;
  bool pointerSeen_ = false;
  Vec2 startPointer_{};
};

}  // namespace qs::game
