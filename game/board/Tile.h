#pragma once
// A playable cell's background tile. Its cell is the one containing its world
// position, by the grid on the tile or among its parents.

#include "engine/core/Component.h"
#include "engine/core/Grid.h"

namespace qs::game {

class Tile : public Component {
 public:
  const char* TypeName() const override { return "Tile"; }
  qs::Cell Cell() const;
};

// The cell under an object, by the grid on it or among its parents; (0, 0) without a grid.
qs::Cell CellUnder(const GameObject& o);

}  // namespace qs::game
