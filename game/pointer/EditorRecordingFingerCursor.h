#pragma once
// A big pointing finger that follows the pointer, for screen recordings of
// the game (the tutorial video). By default it only runs in development runs
// (an editor platform) and switches itself off in every shipped build; a
// recording run turns enableOnlyInEditor off on the command line. It shows
// the system cursor again when it goes away, but only if it hid it itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/pointer/PointerOverlay.h"

namespace qs::game {

class EditorRecordingFingerCursor : public Component {
 public:
  const char* TypeName() const override { return "EditorRecordingFingerCursor"; }
  // Before every other component created in the same frame.
  int ExecutionOrder() const override { return -10000; }

  std::string pointerSprite = "images/finger.png";
  Color pointerColor = Color::White();
  Vec2 hotspotPixels{0, 0};  // from the top-left corner of the base size
  Vec2 pointerScreenOffsetPixels{0, 0};
  float sizeMultiplier = 1;  // at least 0.05
  bool useSpriteNativeSize = true;
  Vec2 customBaseSizePixels{128, 128};
  bool enableOnlyInEditor = true;
  bool hideSystemCursor = true;
  bool followTouchWhenAvailable = true;
  bool persistentAcrossScenes = true;
  bool smoothMovement = true;
  float smoothSpeed = 20;  // at least 0
  bool growOnClick = true;
  float clickGrowMultiplier = 1.12f;  // at least 0.05
  float clickScaleSmoothSpeed = 22;   // at least 0
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 5000;

  // False when this run is a shipped build and the finger is kept for development runs.
  bool IsActiveForCurrentRuntime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  const PointerOverlay& Overlay() const { return overlay_; }
  Vec3 SmoothedScreenPosition() const { return smoothed_; }
  float CurrentClickScale() const { return currentClickScale_; }
  bool CursorStateApplied() const { return cursorStateApplied_; }
  // Sets the sprite, colour, size, pivot and scale from the fields.
  void ApplyVisualSettings();

 private:
  void BuildOverlayIfNeeded();
  void HideSystemCursor();
  void RestoreSystemCursor();
  PointerOverlay overlay_;
  Vec3 smoothed_{};
  float currentClickScale_ = 1;
  bool smoothingInitialized_ = false;
  bool cursorStateApplied_ = false;
};

}  // namespace qs::game
