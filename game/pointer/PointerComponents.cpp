// Registers the two pointer cursors with the scene loader.
#include "engine/core/ComponentRegistry.h"
#include "game/pointer/CursorManager.h"
#include "game/pointer/EditorRecordingFingerCursor.h"

namespace qs::game {

void RegisterPointerComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<CursorManager>("CursorManager", [](CursorManager& c, FieldReader& f) {
    f("cursorSprite", c.cursorSprite)("hotspot", c.hotspot)("pointerColor", c.pointerColor)(
        "pointerOffset", c.pointerOffset)("baseScale", c.baseScale)("clickScale", c.clickScale)(
        "posSmoothSpeed", c.posSmoothSpeed)("scaleSmoothSpeed", c.scaleSmoothSpeed);
  });
  using Finger = EditorRecordingFingerCursor;
  r.Register<Finger>("EditorRecordingFingerCursor", [](Finger& c, FieldReader& f) {
    f("pointerSprite", c.pointerSprite)("pointerColor", c.pointerColor)("hotspotPixels", c.hotspotPixels)(
        "pointerScreenOffsetPixels", c.pointerScreenOffsetPixels)(
        "useSpriteNativeSize", c.useSpriteNativeSize)("customBaseSizePixels", c.customBaseSizePixels)(
        "enableOnlyInEditor", c.enableOnlyInEditor)("hideSystemCursor", c.hideSystemCursor)(
        "followTouchWhenAvailable", c.followTouchWhenAvailable)(
        "persistentAcrossScenes", c.persistentAcrossScenes)("smoothMovement", c.smoothMovement)(
        "growOnClick", c.growOnClick)("referenceResolution", c.referenceResolution)(
        "matchWidthOrHeight", c.matchWidthOrHeight)("sortingOrder", c.sortingOrder);
    f.Min("sizeMultiplier", c.sizeMultiplier, 0.05f)
        .Min("clickGrowMultiplier", c.clickGrowMultiplier, 0.05f)
        .Min("smoothSpeed", c.smoothSpeed, 0.0f)
        .Min("clickScaleSmoothSpeed", c.clickScaleSmoothSpeed, 0.0f);
    c.matchWidthOrHeight =
        c.matchWidthOrHeight < 0 ? 0 : (c.matchWidthOrHeight > 1 ? 1 : c.matchWidthOrHeight);
  });
}

}  // namespace qs::game
