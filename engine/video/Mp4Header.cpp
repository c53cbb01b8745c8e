#include "engine/video/Mp4Header.h"

#include <cstring>

#include "engine/video/VideoDecoder.h"

namespace qs {

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A run of boxes inside [begin, end): each Next() gives one box's type and
// payload, or false at the end or at the first box that does not fit.
class Boxes {
 public:
  Boxes(const uint8_t* begin, const uint8_t* end) : at_(begin), end_(end) {}
  bool Next(char type[4], const uint8_t*& payload, const uint8_t*& payloadEnd) {
    const size_t left = size_t(end_ - at_);
    if (left < 8) return false;
    uint64_t size = Be32(at_);
    size_t header = 8;
    if (size == 1) {  // a 64-bit size follows the type
      if (left < 16) return false;
      size = uint64_t(Be32(at_ + 8)) << 32 | Be32(at_ + 12);
      header = 16;
    } else if (size == 0) {  // up to the end of what holds it
      size = left;
    }
    if (size < header || size > left) return false;
    std::memcpy(type, at_ + 4, 4);
    payload = at_ + header;
    payloadEnd = at_ + size;
    at_ = payloadEnd;
    return true;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

bool Is(const char type[4], const char* want) { return std::memcmp(type, want, 4) == 0; }

// The first box of this type in [begin, end).
bool Find(const uint8_t* begin, const uint8_t* end, const char* want, const uint8_t*& payload,
          const uint8_t*& payloadEnd) {
  Boxes boxes(begin, end);
  char type[4];
  while (boxes.Next(type, payload, payloadEnd))
    if (Is(type, want)) return true;
  return false;
}

bool IsVideoTrack(const uint8_t* trak, const uint8_t* trakEnd) {
  const uint8_t *mdia, *mdiaEnd, *hdlr, *hdlrEnd;
  if (!Find(trak, trakEnd, "mdia", mdia, mdiaEnd) || !Find(mdia, mdiaEnd, "hdlr", hdlr, hdlrEnd))
    return false;
  // version and flags, pre_defined, then the handler type
  return hdlrEnd - hdlr >= 12 && std::memcmp(hdlr + 8, "vide", 4) == 0;
}

std::optional<Mp4PictureSize> TrackSize(const uint8_t* tkhd, const uint8_t* tkhdEnd) {
  const size_t n = size_t(tkhdEnd - tkhd);
  if (n < 1) return std::nullopt;
  // Width and height (16.16 fixed point) close the header; where it starts
  // depends on whether its times are 32 or 64 bits wide.
  const size_t at = tkhd[0] == 1 ? 88 : 76;
  if (n < at + 8) return std::nullopt;
  const int w = int(Be32(tkhd + at) >> 16), h = int(Be32(tkhd + at + 4) >> 16);
  if (w <= 0 || h <= 0 || w > kMaxVideoSide || h > kMaxVideoSide || int64_t(w) * h > kMaxVideoPixels)
    return std::nullopt;
  return Mp4PictureSize{w, h};
}

}  // namespace

std::optional<Mp4PictureSize> ReadMp4PictureSize(const uint8_t* data, size_t size) {
  if (!data) return std::nullopt;
  const uint8_t *moov, *moovEnd;
  if (!Find(data, data + size, "moov", moov, moovEnd)) return std::nullopt;
  Boxes tracks(moov, moovEnd);
  char type[4];
  const uint8_t *trak, *trakEnd;
  while (tracks.Next(type, trak, trakEnd)) {
    if (!Is(type, "trak") || !IsVideoTrack(trak, trakEnd)) continue;
    const uint8_t *tkhd, *tkhdEnd;
    if (!Find(trak, trakEnd, "tkhd", tkhd, tkhdEnd)) return std::nullopt;
    return TrackSize(tkhd, tkhdEnd);
  }
  return std::nullopt;
}

}  // namespace qs
