#include "game/components/Fullscreen.h"

#include "engine/core/Platform.h"
#include "engine/core/World.h"

namespace qs::game {

bool FullscreenResolutionFix::IsFullscreenActiveNow(World& world) {
  return world.platform() && world.platform()->Fullscreen();
}

void FullscreenResolutionFix::ApplyToggle(World& world, bool targetFullscreen) {
  if (world.platform()) world.platform()->SetFullscreen(targetFullscreen);
}

void Fullscreen::Toggle() {
  FullscreenResolutionFix::ApplyToggle(world(), !FullscreenResolutionFix::IsFullscreenActiveNow(world()));
}

}  // namespace qs::game
