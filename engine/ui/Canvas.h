#pragma once
// The root of a screen-space interface: its children with RectTransforms are
// laid out over the whole drawable area, scaled from a reference resolution,
// and drawn on top of every camera. The scale follows the screen's width,
// its height or a blend of the two (matchWidthOrHeight 0 = width, 1 = height,
// blended logarithmically so halfway means "in between" for any aspect).
// Canvases draw in sortingOrder; the highest gets the pointer first.
//
// The first canvas to be enabled makes the canvas layer the world's screen
// interface (see CanvasInput), so controls see the pointer before colliders.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qs {

class Button;

class Canvas final : public Component {
 public:
  const char* TypeName() const override { return "Canvas"; }
  Canvas() = default;
  // A clone copies the settings, not a press in progress.
  Canvas(const Canvas& o)
      : Component(o),
        referenceResolution(o.referenceResolution),
        matchWidthOrHeight(o.matchWidthOrHeight),
        sortingOrder(o.sortingOrder) {}

  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  // The canvas's extent in canvas units: the screen divided by the scale factor.
  Vec2 Size() const;
  Rect CanvasRect() const { return {0, 0, Size().x, Size().y}; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasInput;
  // The press of the primary pointer that landed on this canvas, if it is held.
  bool holding_ = false;
  Ref<Button> pressedButton_;
};

// The scale factor for a screen and a reference resolution (exposed for tests and tools).
float CanvasScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

}  // namespace qs
