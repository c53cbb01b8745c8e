/*
 * Works out the canvas's scale and size from the screen, and registers the shared pointer handler
 * when no screen interface is set.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/CanvasInput.h"

namespace qs {

float CanvasScaleFactor(Vec2 screen, Vec2 ref, float match) {
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
  const float m = Clamp01(match);
  // With a 2160x1920 screen, a 1080x1920 reference and match 0.5, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  const float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
  return std::exp2(Lerp(lw, lh, m));
}

float Canvas::ScaleFactor() const {
  return CanvasScaleFactor(world().ScreenSize(), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
  const float s = ScaleFactor();
  const Vec2 screen = world().ScreenSize();
  return {screen.x / s, screen.y / s};
}

void Canvas::OnEnable() {
  if (!world().screenUi()) world().SetScreenUi(&CanvasInput::Shared());
}

void Canvas::OnDisable() {
  // Drops a held press, so its release clicks nothing.
  holding_ = false;
  pressedButton_.reset();
}

}  // namespace qs
