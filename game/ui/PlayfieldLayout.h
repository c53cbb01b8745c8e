#pragma once
// How the play screen fits a window of any shape: the orthographic camera is
// sized and placed, and the card stack is placed, so that the board with its
// bar and heads-up row (the top block) and the card stack lie inside the
// safe area with a margin, clear of the screen buttons that stay where their
// canvas puts them. Nothing is cropped: a window that is too narrow or too
// short shows everything smaller. Pure arithmetic, in world units and pixels
// (bottom-left origin), so it is tested on its own.

#include <vector>

#include "engine/core/Math.h"

namespace qs::game {

struct PlayfieldLayoutInput {
  Vec2 screen{540, 960};
  Rect safeArea{0, 0, 540, 960};
  float cameraX = 0;  // the camera keeps its x: it only ever slides up to the menu
  Rect top{};         // world box of the board, the bar and the heads-up row
  // The card stack's extent around its object's position, for a full stack
  // and the selection arrows (world units).
  Rect cardsLocal{};
  float cardsX = 0;  // where the scene puts the stack across, when it fits there
  bool hasCards = true;
  std::vector<Rect> screenButtons;  // pixels
  float margin = 0.25f;             // to the safe area's edges
  float gap = 0.2f;                 // between the blocks, and around a screen button
};

struct PlayfieldLayout {
  bool sideBySide = false;  // the stack stands right of the top block (wide windows)
  float cameraY = 0;
  float orthographicSize = 5;
  Vec2 cards{};  // the stack object's world position
};

PlayfieldLayout SolvePlayfieldLayout(const PlayfieldLayoutInput& in);

// The smallest orthographic size at which every box lies inside the safe area
// (with the margin) for a camera at `centre`, clear of the screen buttons.
float FitOrthographicSize(Vec2 screen, const Rect& safeArea, Vec2 centre, const std::vector<Rect>& boxes,
                          const std::vector<Rect>& screenButtons, float margin, float gap);

// A world box seen in pixels by a camera at `centre` of the given size.
Rect WorldToScreenRect(const Rect& world, Vec2 centre, float orthographicSize, Vec2 screen);

}  // namespace qs::game
