// The picture size read from an MP4 header without a decoder: the video
// track's size wherever its track sits, and nothing (never a read past the
// bytes) for headers that are cut short, lie about their sizes or hold no
// video track.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/Mp4Header.h"

namespace qs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes are written into room made first: GCC 12 at -O3 warns falsely
// (-Wstringop-overflow) on range inserts after push_back into a vector.
void Append(Bytes& b, const uint8_t* p, size_t n) {
  const size_t at = b.size();
  b.resize(at + n);
  for (size_t i = 0; i < n; ++i) b[at + i] = p[i];
}
void Append(Bytes& b, const Bytes& more) { Append(b, more.data(), more.size()); }
void PutType(Bytes& b, const char* type) {
  const uint8_t t[4] = {uint8_t(type[0]), uint8_t(type[1]), uint8_t(type[2]), uint8_t(type[3])};
  Append(b, t, 4);
}

void Put32(Bytes& b, uint32_t v) {
  const uint8_t t[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  Append(b, t, 4);
}

Bytes Box(const char* type, const Bytes& payload) {
  Bytes b;
  Put32(b, uint32_t(payload.size() + 8));
  PutType(b, type);
  Append(b, payload);
  return b;
}

// The same box with a 64-bit size.
Bytes LargeBox(const char* type, const Bytes& payload) {
  Bytes b;
  Put32(b, 1);
  PutType(b, type);
  Put32(b, 0);
  Put32(b, uint32_t(payload.size() + 16));
  Append(b, payload);
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) Append(b, p);
  return b;
}

// A track header of this version, its size last in 16.16 fixed point.
Bytes Tkhd(int w, int h, uint8_t version = 0) {
  Bytes p(version == 1 ? 88 : 76, 0);
  p[0] = version;
  Put32(p, uint32_t(w) << 16);
  Put32(p, uint32_t(h) << 16);
  return Box("tkhd", p);
}

Bytes Hdlr(const char* handler) {
  Bytes p(8, 0);
  PutType(p, handler);
  p.resize(p.size() + 12, 0);
  return Box("hdlr", p);
}

Bytes Track(const char* handler, const Bytes& tkhd) {
  return Box("trak", Cat({tkhd, Box("mdia", Hdlr(handler))}));
}

Bytes File(const Bytes& moovPayload) {
  return Cat({Box("ftyp", Bytes(8, 'x')), Box("mdat", Bytes(40, 0)), Box("moov", moovPayload)});
}

TEST(Mp4Header, TheVideoTracksSizeOrNothing) {
  const Bytes video = Track("vide", Tkhd(480, 270));
  const Bytes plain = File(video);
  Bytes truncated = plain;
  truncated.resize(truncated.size() - 6);  // the height is cut off
  Bytes oversized = plain;
  oversized[oversized.size() - video.size() - 8] = 0x7f;  // moov claims more than the file holds
  struct Case {
    const char* what;
    Bytes bytes;
    int width, height;  // 0: no size
  } cases[] = {
      {"one video track", plain, 480, 270},
      {"after a sound track", File(Cat({Track("soun", Tkhd(0, 0)), video})), 480, 270},
      {"a version 1 header", File(Track("vide", Tkhd(640, 360, 1))), 640, 360},
      {"64-bit box sizes",
       Cat({Box("ftyp", Bytes(8, 'x')),
            LargeBox("moov", LargeBox("trak", Cat({Tkhd(8, 8), Box("mdia", Hdlr("vide"))})))}),
       8, 8},
      {"only a sound track", File(Track("soun", Tkhd(480, 270))), 0, 0},
      {"no moov at all", Cat({Box("ftyp", Bytes(8, 'x')), Box("mdat", Bytes(40, 0))}), 0, 0},
      {"cut inside the track header", truncated, 0, 0},
      {"a box larger than the file", oversized, 0, 0},
      {"a picture beyond the limits", File(Track("vide", Tkhd(8192, 8192))), 0, 0},
      {"a zero width", File(Track("vide", Tkhd(0, 270))), 0, 0},
      {"not an MP4", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 0, 0},
      {"empty", Bytes{}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto size = ReadMp4PictureSize(c.bytes.data(), c.bytes.size());
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.what;
      continue;
    }
    ASSERT_TRUE(size) << c.what;
    EXPECT_EQ(size->width, c.width) << c.what;
    EXPECT_EQ(size->height, c.height) << c.what;
  }
}

}  // namespace
}  // namespace qs::test
