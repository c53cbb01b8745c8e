#include "engine/render/SharedShapeMeshes.h"

#include <algorithm>

namespace qs {

namespace {
template <class T>
void Assign(std::vector<T>& kept, std::span<const T> from) {
  if (kept.capacity() < from.size()) kept.reserve(std::max(from.size(), 2 * kept.capacity()));
  kept.assign(from.begin(), from.end());
}
}  // namespace

SharedShapeMeshes::SharedShapeMeshes() : meshes_(kSlots) {
  for (Mesh& m : meshes_) {
    m.vertices.reserve(kVertexRoom);
    m.indices.reserve(kIndexRoom);
  }
}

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
  } else {
    next_ = (next_ + 1) % kSlots;
  }
  Mesh& m = meshes_[slot];
  m.key = key;
  m.origin = origin;
  m.lo = lo;
  m.hi = hi;
  Assign(m.vertices, vertices);
  Assign(m.indices, indices);
}

}  // namespace qs
