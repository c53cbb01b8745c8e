#include "game/components/Quit.h"

#include "engine/core/World.h"

namespace qs::game {

// The quit notification goes out first, so an undecided run is saved, then
// the loop ends after this frame.
void Quit::quitToggle() {
  if (world().QuitRequested()) return;
  world().SendApplicationQuit();
  world().RequestQuit();
}

}  // namespace qs::game
