#include "engine/render/TextureVersions.h"

#include <cstddef>
#include <vector>

namespace qs {
namespace {
// Indexed by texture id: ids are small and dense (NameTable).
std::vector<uint64_t>& Versions() {
  static std::vector<uint64_t> v;
  return v;
}
}  // namespace

uint64_t TextureVersion(uint32_t textureId) {
  const auto& v = Versions();
  return textureId < v.size() ? v[textureId] : 0;
}

void SetTextureVersion(uint32_t textureId, uint64_t version) {
  auto& v = Versions();
  if (textureId >= v.size()) {
    if (version == 0) return;
    v.resize(std::size_t(textureId) + 1, 0);
  }
  v[textureId] = version;
}

}  // namespace qs
