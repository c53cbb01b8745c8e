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

void SharedShapeMeshes::Add(const Mesh& mesh) {
  if (used_ < kSlots) {
    if (meshes_.size() <= used_) meshes_.emplace_back();
    meshes_[used_++] = mesh;  // copies into the slot's kept memory
    return;
  }
  meshes_[next_] = mesh;
  next_ = (next_ + 1) % kSlots;
}

}  // namespace qs
