#include "game/ui/EndlessRefs.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"

namespace qs::game {

void RegisterEndlessRefs() {
  auto& r = ComponentRegistry::Get();
  r.Register<EndlessEndGameHiderRef>("EndlessEndGameHiderRef");
  r.Register<EndlessEndGameScoreTextRef>("EndlessEndGameScoreTextRef");
  r.Register<EndlessHudScoreTextRef>("EndlessHudScoreTextRef");
  r.Register<EndlessHudScoreShadowTextRef>("EndlessHudScoreShadowTextRef");
  r.Register<EndlessHudHighScoreTextRef>("EndlessHudHighScoreTextRef");
  r.Register<EndlessHudHighScoreShadowTextRef>("EndlessHudHighScoreShadowTextRef");
  r.Register<EndlessHudHighScoreSymbolRef>("EndlessHudHighScoreSymbolRef");
  r.Register<EndlessHudHighScoreBackgroundRef>("EndlessHudHighScoreBackgroundRef");
  r.Register<EndlessHudHighScoreBackgroundShadowRef>("EndlessHudHighScoreBackgroundShadowRef");
  r.Register<EndlessMenuRootRef>("EndlessMenuRootRef");
  r.Register<EndlessMenuToggleButtonRef>("EndlessMenuToggleButtonRef");
  r.Register<EndlessRecordBreakParticlesRef>("EndlessRecordBreakParticlesRef");
  r.Register<NightModeHider>("NightModeHider");
  r.Register<NightMode>("NightMode");
  r.Register<EndlessMenuColorDotRef>("EndlessMenuColorDotRef", [](EndlessMenuColorDotRef& c, FieldReader& f) {
    f.ComponentRef("colorShape", c.colorShape);
  });
}

}  // namespace qs::game
