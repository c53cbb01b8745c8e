#pragma once
// What both pointer cursors share: a screen overlay that holds one image
// which never catches the pointer, the pointer's screen position and press
// state, and the pixel size of a sprite file.

#include <string>

#include "engine/core/Math.h"

namespace qs {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class World;
}  // namespace qs

namespace qs::game {

struct PointerOverlay {
  Canvas* canvas = nullptr;
  GameObject* imageObject = nullptr;
  RectTransform* rect = nullptr;
  Image* image = nullptr;
};

// A root object `canvasName` with a canvas (reference resolution, match) and
// under it `imageName` with an image anchored at the canvas's bottom-left corner.
PointerOverlay BuildPointerOverlay(World& world, const std::string& canvasName, const std::string& imageName,
                                   Vec2 referenceResolution, float match, int sortingOrder, bool persistent);

// The sprite's size in pixels, read from its PNG header; (0, 0) when it cannot be read.
Vec2 SpritePixelSize(const std::string& assetsDir, const std::string& sprite);

// The first touch when any touch exists (and touches count), otherwise the mouse.
Vec2 PointerScreenPosition(World& world, bool followTouch = true);

// Places the image so that its pivot sits on a screen position in pixels.
void PlaceAtScreen(const PointerOverlay& o, Vec2 pixels);

}  // namespace qs::game
