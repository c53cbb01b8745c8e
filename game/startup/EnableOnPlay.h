#pragma once
// Marks an object that a scene keeps inactive while it is edited and that
// appears in play: once, after the application's first scene has loaded,
// every marked object is activated and the marker removes itself.

#include "engine/core/Component.h"

namespace qs {
class World;
}

namespace qs::game {

class EnableOnPlay : public Component {
 public:
  const char* TypeName() const override { return "EnableOnPlay"; }
  static void ActivateAndSelfDestruct(World& world);
};

}  // namespace qs::game
