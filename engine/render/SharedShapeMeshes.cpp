#include "engine/render/SharedShapeMeshes.h"

namespace qs {

bool SharedShapeMeshes::Key::operator==(const Key& o) const {
  return width == o.width && height == o.height && thickness == o.thickness && radii == o.radii &&
         color == o.color && linear[0] == o.linear[0] && linear[1] == o.linear[1] &&
         linear[2] == o.linear[2] && linear[3] == o.linear[3];
}

const SharedShapeMeshes::Mesh* SharedShapeMeshes::Find(const Key& key) const {
  for (size_t i = 0; i < used_; ++i)
    if (meshes_[i].key == key) return &meshes_[i];
  return nullptr;
}

void SharedShapeMeshes::Add(const Key& key, Vec2 origin, Vec2 lo, Vec2 hi,
                            std::span<const RenderVertex> vertices, std::span<const int> indices) {
  size_t slot = next_;
  if (used_ < kSlots) {
    slot = used_++;
    if (meshes_.size() < used_) meshes_.emplace_back();
  } else {
    next_ = (next_ + 1) % kSlots;
  }
  Mesh& m = meshes_[slot];
  m.key = key;
  m.origin = origin;
  m.lo = lo;
  m.hi = hi;
  m.vertices.assign(vertices.begin(), vertices.end());
  m.indices.assign(indices.begin(), indices.end());
}

}  // namespace qs
