#include "game/board/Tile.h"

#include "engine/core/GameObject.h"

namespace qs::game {

qs::Cell CellUnder(const GameObject& o) {
  const Grid* g = o.GetComponentInParent<Grid>(true);
  return g ? g->WorldToCell(o.Position()) : qs::Cell{0, 0};
}

qs::Cell Tile::Cell() const { return CellUnder(gameObject()); }

}  // namespace qs::game
