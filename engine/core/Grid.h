#pragma once
// Grid layout of square (or rectangular) cells in the object's local xy plane:
// cell (0, 0) spans [0, cellSize) from the object's origin. The tile map is
// the board's grid; its cells are the board cells.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qs {

struct Cell {
  int32_t x = 0, y = 0;
  constexpr bool operator==(const Cell&) const = default;
  constexpr auto operator<=>(const Cell&) const = default;
  constexpr Cell operator+(Cell o) const { return {x + o.x, y + o.y}; }
};

struct CellHash {
  size_t operator()(Cell c) const noexcept {
    return std::hash<uint64_t>()((uint64_t(uint32_t(c.x)) << 32) | uint32_t(c.y));
  }
};

class Grid : public Component {
 public:
  const char* TypeName() const override { return "Grid"; }
  Vec2 cellSize{1, 1};

  Cell WorldToCell(Vec3 world) const;
  Vec3 CellToWorld(Cell c) const;  // the cell's lower-left corner
  Vec3 GetCellCenterWorld(Cell c) const;
  Vec3 GetCellCenterLocal(Cell c) const {
    return {(float(c.x) + 0.5f) * cellSize.x, (float(c.y) + 0.5f) * cellSize.y, 0};
  }
};

// The board's tile map: the layout of the Grid on this object or its parents.
// (Tiles themselves are scene objects; the map only answers cell questions.)
class Tilemap : public Component {
 public:
  const char* TypeName() const override { return "Tilemap"; }
  const Grid* layout() const;
  Cell WorldToCell(Vec3 world) const;
  Vec3 GetCellCenterWorld(Cell c) const;
};

}  // namespace qs
