#pragma once
// The picture size of an MP4 file's first video track, read from its track
// header ('tkhd' in moov/trak, the track whose handler is 'vide'), without a
// decoder: loading a clip must not load the video decoder and its libraries
// before anything plays. The bytes come from a file: every box is checked
// against the bytes that hold it, and a size outside the video limits
// counts as no size.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qs {

struct Mp4PictureSize {
  int width = 0, height = 0;
};

std::optional<Mp4PictureSize> ReadMp4PictureSize(const uint8_t* data, size_t size);

}  // namespace qs
