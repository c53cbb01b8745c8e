#include "game/startup/EnableOnPlay.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qs::game {

void EnableOnPlay::ActivateAndSelfDestruct(World& world) {
  // A copy: activating objects may wake components that add more.
  const std::vector<EnableOnPlay*> marked = world.ComponentsOfType<EnableOnPlay>();
  for (EnableOnPlay* m : marked) {
    if (m->IsDestroyRequested()) continue;
    if (!m->gameObject().activeSelf()) m->gameObject().SetActive(true);
    world.Destroy(m);
  }
}

}  // namespace qs::game
