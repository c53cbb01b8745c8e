#pragma once
// Rounds a background tile's corners only where it borders no playable cell,
// so the board reads as one shape with rounded outer corners.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Grid.h"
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
  float cornerRadiusRect1 = 0.2f;
  float cornerRadiusRect2 = 0.2f;
  float animationDuration = 0.25f;
  float radiiEpsilon = 0.001f;

  void UpdateCorners(qs::Cell myPosition, const std::set<qs::Cell>& allBoardCells, bool animate);
  // The target radii of rectangle k for the given neighbours.
  Radii TargetRadii(size_t k, bool up, bool right, bool down, bool left) const;
  // The id of rectangle k's corner tween, built once per object (a copy made
  // by Instantiate builds its own, as the id names the object).
  const std::string& CornerTweenId(size_t k) const;

  void OnDestroy() override;

 private:
  mutable std::vector<std::string> cornerIds_;
  mutable int cornerIdsOf_ = 0;  // the instance the ids were built for
};

}  // namespace qs::game
