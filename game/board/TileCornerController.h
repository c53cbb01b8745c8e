#pragma once
// Rounds the outer corners of a board tile's rectangles by its neighbours.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace qs {
class RoundedRect;
}

namespace qs::game {

class TileCornerController : public Component {
 public:
  const char* TypeName() const override { return "TileCornerController"; }
  void ReadFields(FieldReader& f);

  // Corner radii bottom-left, top-left, top-right, bottom-right.
  using Radii = std::array<float, 4>;
  std::vector<Ref<RoundedRect>> rectangles;
  float cornerRadius = 0.3f;
  float cornerAnimDuration = 0.2f;

  // Rounds each corner whose two edge neighbours and diagonal are all missing.
  void ApplyCorners(bool hasUp, bool hasDown, bool hasLeft, bool hasRight, bool hasUpLeft, bool hasUpRight,
                    bool hasDownLeft, bool hasDownRight, bool animate);
  Radii CurrentRadii() const;
  void SetRadiiImmediate(const Radii& r);
};

}  // namespace qs::game
