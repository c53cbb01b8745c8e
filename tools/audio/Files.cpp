// Writing WAV and Ogg Vorbis, and reading both back for measurement.
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "Synth.h"

namespace qs::audio {
namespace {

// Moves planar float audio between memory and disk as 16-bit PCM WAV or Ogg Vorbis. The WAV writer
// interleaves the channels behind a fixed 44-byte header, and the WAV reader depends on that exact
// layout. The Ogg pair leaves the coding to libvorbis, feeding or draining it in pieces of up to
// 4096 frames. Both readers replace the caller's rate and channels, and a failed Ogg decode can
// leave the samples read so far in place.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes the low byte first, as RIFF requires, whatever the host's byte order: 0x1234 goes out as
// 34 12.
void put16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

}  // namespace

bool writeWav16(const std::string& path, const Planar& audio, uint32_t ditherSeed) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  const uint16_t channels = uint16_t(audio.ch.size());
  const uint32_t dataBytes = uint32_t(audio.frames() * channels * 2);
  std::fwrite("RIFF", 1, 4, f.get());
  // The RIFF size leaves out its own 8-byte chunk header, so the 44-byte header counts as 36.
  put32(f.get(), 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  put32(f.get(), 16);
  put16(f.get(), 1);  // PCM
  put16(f.get(), channels);
  put32(f.get(), uint32_t(audio.rate));
  put32(f.get(), uint32_t(audio.rate) * channels * 2);
  put16(f.get(), uint16_t(channels * 2));
  put16(f.get(), 16);
  std::fwrite("data", 1, 4, f.get());
  put32(f.get(), dataBytes);
  Rng rng(ditherSeed);
  for (std::size_t i = 0; i < audio.frames(); ++i) {
    for (const auto& c : audio.ch) {
      // Dither only where there is sound: true digital silence stays silent,
      // so the first and last samples are exactly zero.
      double d = c[i] != 0.f ? (rng.uniform() - rng.uniform()) : 0.0;
      // The dither is the difference of two uniform values, so it has a triangular spread within
      // one 16-bit step either side.
      double v = std::round(double(c[i]) * 32767.0 + d);
      // Full scale plus dither can round past the int16_t range: 1.0 with d = 0.6 gives 32768,
      // which is clamped to 32767.
      v = std::clamp(v, -32767.0, 32767.0);
      put16(f.get(), uint16_t(int16_t(v)));
    }
  }
  return std::ferror(f.get()) == 0;
}

bool readWav16(const std::string& path, Planar& out) {
  // Only the layout writeWav16 writes: a 44-byte header, then 16-bit samples.
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  unsigned char h[44];
  if (std::fread(h, 1, sizeof h, f.get()) != sizeof h || std::memcmp(h, "RIFF", 4) != 0 ||
      std::memcmp(h + 36, "data", 4) != 0)
    return false;
  const int channels = h[22] | (h[23] << 8);
  if (channels < 1) return false;
  // The top byte is widened to unsigned first, so shifting it by 24 cannot run into an int's sign
  // bit.
  out.rate = int(h[24] | (h[25] << 8) | (h[26] << 16) | (uint32_t(h[27]) << 24));
  out.ch.assign(std::size_t(channels), {});
  unsigned char b[2];
  // Here i counts samples, not frames, so i % channels undoes the interleaving: in stereo, sample
  // 5 goes to channel 1.
  for (std::size_t i = 0; std::fread(b, 1, 2, f.get()) == 2; ++i)
    out.ch[i % std::size_t(channels)].push_back(float(int16_t(uint16_t(b[0] | (b[1] << 8)))) / 32768.f);
  return true;
}

bool writeOggVorbis(const std::string& path, const Planar& audio, float quality) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  const int channels = int(audio.ch.size());
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, audio.rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "Quillsong synth");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x51534d55);  // fixed serial: the same input gives the same file

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  // Flushing forces the headers out on pages of their own, as Vorbis in Ogg requires audio to
  // begin on a fresh page.
  while (ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, std::size_t(og.header_len), f.get());
    std::fwrite(og.body, 1, std::size_t(og.body_len), f.get());
  }

  const std::size_t chunk = 4096;
  std::size_t pos = 0;
  bool eos = false;
  while (!eos) {
    std::size_t n = std::min(chunk, audio.frames() - pos);
    // Writing zero frames tells the encoder the input has ended; its last packet then carries the
    // end mark that finally sets eos. Empty audio comes straight here.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (int c = 0; c < channels; ++c)
        std::memcpy(buf[c], audio.ch[std::size_t(c)].data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    // Blocks don't line up with chunks: one chunk may yield none or several, so drain all that are
    // ready before feeding more.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // A page comes out only when full or at the end of the stream; until then packets wait in
        // os for a later pass.
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          std::fwrite(og.header, 1, std::size_t(og.header_len), f.get());
          std::fwrite(og.body, 1, std::size_t(og.body_len), f.get());
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Torn down in reverse order of setup, because the block refers to vd and vd refers to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::ferror(f.get()) == 0;
}

bool readOggVorbis(const std::string& path, Planar& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  out.rate = int(info->rate);
  out.ch.assign(std::size_t(info->channels), {});
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // n is frames per channel, and pcm points into the decoder's own memory, so the samples are
    // copied out before the next call.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    for (std::size_t c = 0; c < out.ch.size(); ++c) out.ch[c].insert(out.ch[c].end(), pcm[c], pcm[c] + n);
  }
  // Also closes the file that ov_fopen opened.
  ov_clear(&vf);
  return true;
}

}  // namespace qs::audio
