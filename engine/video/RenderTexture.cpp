#include "engine/video/RenderTexture.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/NameTable.h"
#include "engine/render/TextureVersions.h"

namespace qs {

namespace {
// Main thread only, like the rest of the render side.
std::unordered_map<uint32_t, std::weak_ptr<RenderTexture>>& Registry() {
  static std::unordered_map<uint32_t, std::weak_ptr<RenderTexture>> r;
  return r;
}
// Versions are unique across images, so an image that takes over the name
// of an older one of the same size is never mistaken for it by the backend.
uint64_t NextVersion() {
  static uint64_t v = 0;
  return ++v;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(const std::string& name, int width, int height) {
  const uint32_t id = TextureNames().Intern(name);
  std::shared_ptr<RenderTexture> t(new RenderTexture(name, id, std::max(1, width), std::max(1, height)));
  Registry()[id] = t;
  return t;
}

RenderTexture::RenderTexture(std::string name, uint32_t id, int w, int h)
    : name_(std::move(name)), textureId_(id), width_(w), height_(h), pixels_(size_t(w) * size_t(h) * 4) {
  Clear({0, 0, 0, 1});
}

RenderTexture::~RenderTexture() {
  auto& r = Registry();
  // A newer image of the same name may have taken the slot already.
  if (auto it = r.find(textureId_); it != r.end() && it->second.expired()) {
    r.erase(it);
    SetTextureVersion(textureId_, 0);  // the id shows its file (or nothing) again
  }
}

void RenderTexture::Clear(Color c) {
  auto to8 = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  const uint8_t px[4] = {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + long(i));
  version_ = NextVersion();
  SetTextureVersion(textureId_, version_);
}

bool RenderTexture::SwapPixels(std::vector<uint8_t>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_.swap(pixels);
  version_ = NextVersion();
  SetTextureVersion(textureId_, version_);
  return true;
}

std::shared_ptr<RenderTexture> FindRenderTexture(uint32_t textureId) {
  auto& r = Registry();
  auto it = r.find(textureId);
  return it == r.end() ? nullptr : it->second.lock();
}

}  // namespace qs
