#pragma once
// An off-screen image: RGBA pixels (8 bits each, rows top to bottom) that
// code writes on the main thread and a drawable shows. It is registered under
// its name in the texture name table, so a Sprite whose texture is that name
// draws it; the backend uploads the pixels again whenever Version() changes.
// The registration ends with the image's last owner.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qs {

class RenderTexture {
 public:
  // width and height are at least 1; the image starts opaque black.
  static std::shared_ptr<RenderTexture> Create(const std::string& name, int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  const std::string& Name() const { return name_; }
  uint32_t TextureId() const { return textureId_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Changes with every change of the pixels; never the same for two images.
  uint64_t Version() const { return version_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  void Clear(Color c);
  // Takes a whole image of Width() x Height() x 4 bytes by swapping buffers:
  // `pixels` comes back holding the previous picture, for reuse. A buffer of
  // the wrong size is left alone and false returned.
  bool SwapPixels(std::vector<uint8_t>& pixels);

 private:
  RenderTexture(std::string name, uint32_t id, int w, int h);
  std::string name_;
  uint32_t textureId_;
  int width_, height_;
  uint64_t version_ = 0;
  std::vector<uint8_t> pixels_;
};

// The live off-screen image drawn under a texture id, or null.
std::shared_ptr<RenderTexture> FindRenderTexture(uint32_t textureId);

}  // namespace qs
