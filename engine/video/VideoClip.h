#pragma once
// A video packed with the game: a file under the assets folder read whole
// into memory at load, so playing it reads no file. Its picture size comes
// from the MP4 header's video track (0 x 0 when there is none, or its size
// is outside the video limits; playing a clip we cannot decode reports the
// reason as an error).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qs {

struct VideoClip {
  std::string name;  // the path it was loaded by
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  int width = 0, height = 0;
};
using VideoClipPtr = std::shared_ptr<const VideoClip>;

// Packed clips are looked up by a path without extension under the assets
// folder ("tutorial" is <assets>/tutorial.mp4). Null when there is no such
// file or it cannot be read, or it is larger than kMaxVideoClipBytes.
VideoClipPtr LoadVideoClip(const std::string& resourcePath, const std::filesystem::path& assetsFolder);

inline constexpr size_t kMaxVideoClipBytes = 64u * 1024u * 1024u;

}  // namespace qs
