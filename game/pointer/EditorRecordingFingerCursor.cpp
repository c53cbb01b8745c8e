#include "game/pointer/EditorRecordingFingerCursor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qs::game {
namespace {

constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

bool EditorRecordingFingerCursor::IsActiveForCurrentRuntime() const {
  if (!enableOnlyInEditor) return true;
  const Platform* p = world().platform();
  return p && p->Kind() == PlatformKind::Editor;
}

void EditorRecordingFingerCursor::Awake() {
  sizeMultiplier = std::max(0.05f, sizeMultiplier);
  clickGrowMultiplier = std::max(0.05f, clickGrowMultiplier);
  smoothSpeed = std::max(0.0f, smoothSpeed);
  clickScaleSmoothSpeed = std::max(0.0f, clickScaleSmoothSpeed);
  customBaseSizePixels = {std::max(1.0f, customBaseSizePixels.x), std::max(1.0f, customBaseSizePixels.y)};
  if (!IsActiveForCurrentRuntime()) {
    SetEnabled(false);
    return;
  }
  if (persistentAcrossScenes && !gameObject().parent()) world().DontDestroyOnLoad(&gameObject());
  BuildOverlayIfNeeded();
  ApplyVisualSettings();
  HideSystemCursor();
}

void EditorRecordingFingerCursor::OnEnable() {
  if (!IsActiveForCurrentRuntime()) return;
  BuildOverlayIfNeeded();
  ApplyVisualSettings();
  HideSystemCursor();
}

void EditorRecordingFingerCursor::OnDisable() { RestoreSystemCursor(); }

void EditorRecordingFingerCursor::OnDestroy() {
  RestoreSystemCursor();
  // The overlay is ours; a persistent one would otherwise outlive us.
  if (overlay_.canvas) world().Destroy(&overlay_.canvas->gameObject());
  overlay_ = {};
}

void EditorRecordingFingerCursor::HideSystemCursor() {
  if (!hideSystemCursor || !world().platform()) return;
  world().platform()->SetCursorVisible(false);
  cursorStateApplied_ = true;
}

void EditorRecordingFingerCursor::RestoreSystemCursor() {
  if (!hideSystemCursor || !cursorStateApplied_) return;
  if (world().platform()) world().platform()->SetCursorVisible(true);
  cursorStateApplied_ = false;
}

void EditorRecordingFingerCursor::BuildOverlayIfNeeded() {
  if (overlay_.canvas && overlay_.rect && overlay_.image && !overlay_.imageObject->IsDestroyRequested())
    return;
  overlay_ = BuildPointerOverlay(world(), "FingerPointerCanvas", "FingerPointer", referenceResolution,
                                 matchWidthOrHeight, sortingOrder, persistentAcrossScenes);
  ApplyVisualSettings();
  smoothingInitialized_ = false;
}

void EditorRecordingFingerCursor::ApplyVisualSettings() {
  if (!overlay_.image || !overlay_.rect) return;
  overlay_.image->sprite = pointerSprite;
  overlay_.image->color = pointerColor;
  Vec2 base = customBaseSizePixels;
  if (useSpriteNativeSize && !pointerSprite.empty()) {
    const Vec2 native = SpritePixelSize(world().assetsDir, pointerSprite);
    if (native.x > 0) base = native;
  }
  base = {std::max(1.0f, base.x), std::max(1.0f, base.y)};
  overlay_.rect->sizeDelta = base * sizeMultiplier;
  overlay_.rect->pivot = {std::clamp(hotspotPixels.x, 0.0f, base.x) / base.x,
                          1 - std::clamp(hotspotPixels.y, 0.0f, base.y) / base.y};
  overlay_.imageObject->SetLocalScale({currentClickScale_, currentClickScale_, 1});
}

void EditorRecordingFingerCursor::LateUpdate() {
  if (!IsActiveForCurrentRuntime() || !overlay_.rect) return;
  World& w = world();
  Input& in = w.input();
  const float dt = w.time().UnscaledDeltaTime();
  const bool touching = followTouchWhenAvailable && in.TouchCount() > 0;
  const bool pressed = followTouchWhenAvailable ? (touching || in.PointerHeld()) : in.PointerHeld();
  const float targetScale = growOnClick && pressed ? clickGrowMultiplier : 1.0f;
  if (clickScaleSmoothSpeed > 0)
    currentClickScale_ +=
        (targetScale - currentClickScale_) * Clamp01(1 - std::exp(-clickScaleSmoothSpeed * dt));
  else
    currentClickScale_ = targetScale;
  overlay_.imageObject->SetLocalScale({currentClickScale_, currentClickScale_, 1});

  const Vec2 p = PointerScreenPosition(w, followTouchWhenAvailable) + pointerScreenOffsetPixels;
  if (!smoothingInitialized_) {
    smoothed_ = {p.x, p.y, 0};
    smoothingInitialized_ = true;
  } else if (smoothMovement && smoothSpeed > 0) {
    const float k = Clamp01(1 - std::exp(-smoothSpeed * dt));
    smoothed_.x += (p.x - smoothed_.x) * k;
    smoothed_.y += (p.y - smoothed_.y) * k;
    smoothed_.z += (0 - smoothed_.z) * k;
  } else {
    smoothed_ = {p.x, p.y, 0};
  }
  PlaceAtScreen(overlay_, {smoothed_.x, smoothed_.y});
}

}  // namespace qs::game
