#include "engine/video/VideoClip.h"

#include <fstream>
#include <system_error>

#include "engine/video/Mp4Header.h"

namespace qs {

VideoClipPtr LoadVideoClip(const std::string& resourcePath, const std::filesystem::path& assetsFolder) {
  if (resourcePath.empty() || resourcePath.find("..") != std::string::npos) return nullptr;
  const std::filesystem::path file = assetsFolder / (resourcePath + ".mp4");
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0 || size > kMaxVideoClipBytes) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>(size_t(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(size))) return nullptr;
  auto clip = std::make_shared<VideoClip>();
  clip->name = resourcePath;
  clip->bytes = std::move(bytes);
  // The header tells the size, read without a decoder, so loading a scene
  // with a video does not load the decoder's libraries; a clip we can't
  // decode still loads (playing reports why).
  if (auto picture = ReadMp4PictureSize(clip->bytes->data(), clip->bytes->size())) {
    clip->width = picture->width;
    clip->height = picture->height;
  }
  return clip;
}

}  // namespace qs
