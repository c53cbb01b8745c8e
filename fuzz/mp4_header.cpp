// Feeds arbitrary bytes to the MP4 header reader that sizes video clips as
// they load: it must never read past the bytes, and any size it gives must
// be within the video limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/video/Mp4Header.h"
#include "engine/video/VideoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's length, so a read past it is a read past an allocation.
  const std::vector<uint8_t> bytes(data, data + size);
  const auto picture = qs::ReadMp4PictureSize(bytes.data(), bytes.size());
  if (picture && (picture->width < 1 || picture->height < 1 || picture->width > qs::kMaxVideoSide ||
                  picture->height > qs::kMaxVideoSide ||
                  int64_t(picture->width) * picture->height > qs::kMaxVideoPixels))
    std::abort();
  return 0;
}
