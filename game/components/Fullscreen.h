#pragma once
// The full-screen switch for a menu button, and the two calls it is made of.

#include "engine/core/Component.h"

namespace qs {
class World;
}

namespace qs::game {

struct FullscreenResolutionFix {
  // The platform's full-screen flag (false without a platform).
  static bool IsFullscreenActiveNow(World& world);
  static void ApplyToggle(World& world, bool targetFullscreen);
};

class Fullscreen : public Component {
 public:
  const char* TypeName() const override { return "Fullscreen"; }
  void Toggle();
};

}  // namespace qs::game
