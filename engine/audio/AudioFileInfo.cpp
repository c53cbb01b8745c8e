#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

#include "engine/core/Files.h"

namespace qs {
namespace {

// Random access to the file's bytes: only headers are read, never the sound.
struct Source {
  uint64_t size = 0;
  std::function<bool(uint64_t offset, size_t n, char* out)> read;
  std::string Bytes(uint64_t offset, size_t n) const {
    if (offset >= size) return {};
    n = size_t(std::min<uint64_t>(n, size - offset));
    std::string s(n, '\0');
    if (!read(offset, n, s.data())) return {};
    return s;
  }
};

uint32_t Le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
uint16_t Le16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint16_t(u[0] | u[1] << 8);
}
uint64_t Le64(const char* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }

std::optional<AudioFileInfo> ProbeWav(const Source& src, std::string& error) {
  AudioFileInfo info;
  info.format = AudioFileInfo::Format::Wav;
  int bits = 0;
  bool haveFormat = false;
  uint64_t pos = 12;
  while (pos + 8 <= src.size) {
    const std::string h = src.Bytes(pos, 8);
    if (h.size() < 8) break;
    const uint32_t len = Le32(h.data() + 4);
    if (h.compare(0, 4, "fmt ") == 0) {
      const std::string f = src.Bytes(pos + 8, 16);
      if (f.size() < 16) break;
      info.channels = Le16(f.data() + 2);
      info.sampleRate = int(Le32(f.data() + 4));
      bits = Le16(f.data() + 14);
      haveFormat = true;
    } else if (h.compare(0, 4, "data") == 0) {
      if (!haveFormat) {
        error = "the WAV data comes before its format";
        return std::nullopt;
      }
      if (info.channels <= 0 || info.sampleRate <= 0 || bits <= 0 || bits % 8) {
        error = "the WAV format is not one of plain samples";
        return std::nullopt;
      }
      // A file may claim more data than it has (cut short, or a header that
      // lies): trust the file's size, and say so.
      const uint64_t bytes = std::min<uint64_t>(len, src.size - (pos + 8));
      if (bytes < len)
        info.problem = "the WAV header claims " + std::to_string(len) +
                       " bytes of sound but the file holds " + std::to_string(bytes) +
                       "; the file is cut short or its header is wrong, and it plays as far as it goes";
      info.lengthSeconds = double(bytes / uint64_t(info.channels * bits / 8)) / info.sampleRate;
      return info;
    }
    pos += 8 + uint64_t(len) + (len & 1);  // chunks are padded to even sizes
  }
  error = "no WAV format and data chunks";
  return std::nullopt;
}

std::optional<AudioFileInfo> ProbeOgg(const Source& src, std::string& error) {
  AudioFileInfo info;
  info.format = AudioFileInfo::Format::OggVorbis;
  // The first page carries the Vorbis identification header as its only packet.
  const std::string head = src.Bytes(0, 27 + 255 + 30);
  if (head.size() < 28) {
    error = "the Ogg file is too short";
    return std::nullopt;
  }
  const size_t segments = uint8_t(head[26]);
  const size_t packet = 27 + segments;
  if (head.size() < packet + 30 || head.compare(packet, 7, "\x01vorbis") != 0) {
    error = "the Ogg stream is not Vorbis";
    return std::nullopt;
  }
  info.channels = uint8_t(head[packet + 11]);
  info.sampleRate = int(Le32(head.data() + packet + 12));
  if (info.channels <= 0 || info.sampleRate <= 0) {
    error = "the Vorbis header has no channels or rate";
    return std::nullopt;
  }
  // The last page's granule position is the stream's length in samples.
  constexpr uint64_t kTail = 65536;
  const uint64_t from = src.size > kTail ? src.size - kTail : 0;
  const std::string tail = src.Bytes(from, size_t(src.size - from));
  for (size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
    if (tail.compare(i, 4, "OggS") != 0) continue;
    const uint64_t granule = Le64(tail.data() + i + 6);
    if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
    info.lengthSeconds = double(granule) / info.sampleRate;
    // The stream's last page carries the end-of-stream flag; without it the
    // file stops somewhere inside the stream.
    if (!(uint8_t(tail[i + 5]) & 0x04))
      info.problem = "the Ogg stream has no last page; the file is cut short and plays as far as it goes";
    return info;
  }
  error = "no Ogg page with a position at the end of the file";
  return std::nullopt;
}

std::optional<AudioFileInfo> Probe(const Source& src, std::string& error) {
  const std::string magic = src.Bytes(0, 12);
  if (magic.size() >= 12 && magic.compare(0, 4, "RIFF") == 0 && magic.compare(8, 4, "WAVE") == 0)
    return ProbeWav(src, error);
  if (magic.size() >= 4 && magic.compare(0, 4, "OggS") == 0) return ProbeOgg(src, error);
  error = "not a WAV or Ogg Vorbis file";
  return std::nullopt;
}

}  // namespace

std::optional<AudioFileInfo> ProbeAudioFile(const std::filesystem::path& file, std::string& error) {
  // Before the open: a FIFO would block it, and a device or folder is no clip.
  if (Files::Exists(file) && !Files::IsRegularFile(file)) {
    error = "not a regular file: " + file.string();
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  Source src;
  src.size = uint64_t(in.tellg());
  src.read = [&in](uint64_t offset, size_t n, char* out) {
    in.clear();
    in.seekg(std::streamoff(offset));
    return bool(in.read(out, std::streamsize(n)));
  };
  return Probe(src, error);
}

std::optional<AudioFileInfo> ProbeAudioBytes(const std::string& bytes, std::string& error) {
  Source src;
  src.size = bytes.size();
  src.read = [&bytes](uint64_t offset, size_t n, char* out) {
    std::memcpy(out, bytes.data() + offset, n);
    return true;
  };
  return Probe(src, error);
}

}  // namespace qs
