#include "engine/core/Grid.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace qs {

Cell Grid::WorldToCell(Vec3 world) const {
  const Vec3 l = gameObject().InverseTransformPoint(world);
  const float cx = cellSize.x != 0 ? l.x / cellSize.x : 0, cy = cellSize.y != 0 ? l.y / cellSize.y : 0;
  // A small epsilon keeps points exactly on a cell centre line from flickering
  // between cells after float round trips through the camera.
  return {int32_t(std::floor(cx + 1e-5f)), int32_t(std::floor(cy + 1e-5f))};
}

Vec3 Grid::CellToWorld(Cell c) const {
  return gameObject().TransformPoint({float(c.x) * cellSize.x, float(c.y) * cellSize.y, 0});
}

Vec3 Grid::GetCellCenterWorld(Cell c) const { return gameObject().TransformPoint(GetCellCenterLocal(c)); }

const Grid* Tilemap::layout() const { return gameObject().GetComponentInParent<Grid>(true); }

Cell Tilemap::WorldToCell(Vec3 world) const {
  const Grid* g = layout();
  return g ? g->WorldToCell(world) : Cell{0, 0};
}

Vec3 Tilemap::GetCellCenterWorld(Cell c) const {
  const Grid* g = layout();
  return g ? g->GetCellCenterWorld(c) : Vec3{0, 0, 0};
}

}  // namespace qs
