#include "engine/backend/null/NullPlatform.h"

namespace qs {

void NullPlatform::Render(World& world) {
  builder_.Build(world, list_);
  ++renderedFrames_;
}

}  // namespace qs
