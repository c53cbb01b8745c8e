#pragma once

#include <unistd.h>
// Builds WAV files in memory for the tests.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qs::test {

struct WavLayout {
  int channels = 1;
  int rate = 44100;
  int bits = 16;
  int formatTag = 1;  // 1 PCM, 3 float
  double seconds = 0.5;
  std::string chunkBeforeData;    // an extra chunk's body ("LIST"), odd sizes get padded
  int64_t claimedDataBytes = -1;  // what the header says, if not the truth
  bool dataBeforeFormat = false;
};

inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
inline void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}

inline std::string WavBytes(const WavLayout& w) {
  const auto frames = uint32_t(std::lround(w.seconds * w.rate));
  const uint32_t dataBytes = frames * uint32_t(w.channels * w.bits / 8);
  std::string data(dataBytes, '\0');
  if (w.bits == 16)  // a quiet tone, so the files are real sound
    for (uint32_t f = 0; f < frames; ++f)
      for (int c = 0; c < w.channels; ++c) {
        const auto v = int16_t(3000 * std::sin(2 * 3.14159265 * 440 * f / w.rate));
        const size_t i = (size_t(f) * w.channels + size_t(c)) * 2;
        data[i] = char(v & 0xFF);
        data[i + 1] = char((v >> 8) & 0xFF);
      }
  std::string fmt;
  Put16(fmt, uint16_t(w.formatTag));
  Put16(fmt, uint16_t(w.channels));
  Put32(fmt, uint32_t(w.rate));
  Put32(fmt, uint32_t(w.rate * w.channels * w.bits / 8));
  Put16(fmt, uint16_t(w.channels * w.bits / 8));
  Put16(fmt, uint16_t(w.bits));
  auto chunk = [](const char* id, const std::string& body, int64_t claimed = -1) {
    std::string c(id, 4);
    Put32(c, uint32_t(claimed >= 0 ? claimed : int64_t(body.size())));
    c += body;
    if (body.size() % 2) c += '\0';
    return c;
  };
  std::string body = "WAVE";
  const std::string fmtChunk = chunk("fmt ", fmt), dataChunk = chunk("data", data, w.claimedDataBytes);
  if (w.dataBeforeFormat) {
    body += dataChunk + fmtChunk;
  } else {
    body += fmtChunk;
    if (!w.chunkBeforeData.empty()) body += chunk("LIST", w.chunkBeforeData);
    body += dataChunk;
  }
  std::string file = "RIFF";
  Put32(file, uint32_t(body.size()));
  return file + body;
}

// One folder per process: ctest runs the cases side by side, and one case
// rewriting a file another is reading would fail both.
inline std::filesystem::path TempAudioDir() {
  return std::filesystem::temp_directory_path() / ("qs_audio_tests_" + std::to_string(::getpid()));
}

inline std::filesystem::path WriteTemp(const std::string& name, const std::string& bytes) {
  const auto dir = TempAudioDir();
  std::filesystem::create_directories(dir);
  const auto p = dir / name;
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

}  // namespace qs::test
