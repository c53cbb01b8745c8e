// Registers the small scene components: button effects and one-line actions.
#include "engine/core/ComponentRegistry.h"
#include "game/components/CameraCullingToggle.h"
#include "game/components/Fullscreen.h"
#include "game/components/Info.h"
#include "game/components/Quit.h"
#include "game/components/UIButtonTweenEffects.h"
#include "game/components/VersionLabel.h"

namespace qs::game {

void RegisterSmallComponents() {
  auto& r = ComponentRegistry::Get();
  using FX = UIButtonTweenEffects;
  r.Register<FX>("UIButtonTweenEffects", [](FX& e, FieldReader& f) {
    f.Enum("effectType", e.effectType,
           {{"ZoomInOut", FX::EffectType::ZoomInOut}, {"Rotate360Z", FX::EffectType::Rotate360Z}});
    f.ObjectRef("target", e.target);
    f("zoomMultiplier", e.zoomMultiplier)("zoomDuration", e.zoomDuration)("zoomEase", e.zoomEase)(
        "rotateDuration", e.rotateDuration)("rotateEase", e.rotateEase)("interactableDelay",
                                                                        e.interactableDelay);
  });
  r.Register<Fullscreen>("Fullscreen");
  r.Register<Quit>("Quit");
  r.Register<Info>("Info", [](Info& i, FieldReader& f) { f("url", i.url); });
  r.Register<DevInfoTextPlatformMessage>(
      "DevInfoTextPlatformMessage", [](DevInfoTextPlatformMessage& m, FieldReader& f) { f("url", m.url); });
  r.Register<VersionLabel>("VersionLabel", [](VersionLabel& v, FieldReader& f) { f("prefix", v.prefix); });
  r.Register<CameraCullingToggle>("CameraCullingToggle", [](CameraCullingToggle& c, FieldReader& f) {
    f("layerToToggle", c.layerToToggle)("hotkey", c.hotkey);
  });
  r.Register<CameraOverlayKeeper>("CameraOverlayKeeper", [](CameraOverlayKeeper& c, FieldReader& f) {
    f("overlayLayer", c.overlayLayer);
  });
}

}  // namespace qs::game
