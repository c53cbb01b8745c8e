#pragma once
// Small videos made at test time with Debian's ffmpeg command into a fresh
// temporary folder, plus the damaged ones the failure tests need. Tests skip
// when the command is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qs::test {

inline const std::filesystem::path& VideoFixtureDir() {
  // Never destroyed, so the clean-up at exit can still read it.
  static const std::filesystem::path* dir = [] {
    auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("qs-video-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(VideoFixtureDir(), ec);
    });
    return d;
  }();
  return *dir;
}

inline bool HaveFfmpegCommand() {
  static const bool have = std::system("ffmpeg -hide_banner -version >/dev/null 2>&1") == 0;
  return have;
}

// Runs ffmpeg with `args` writing `name` in the fixture folder (once per process).
inline std::filesystem::path RunFfmpeg(const std::string& name, const std::string& args) {
  const auto out = VideoFixtureDir() / name;
  if (std::filesystem::exists(out)) return out;
  const std::string cmd = "ffmpeg -hide_banner -loglevel error -y " + args + " '" + out.string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return out;
}

// ffmpeg's test pattern: `size` e.g. "64x48", `frames` pictures at `fps`,
// encoded with `codecArgs` into `name`. Made once per process.
inline std::filesystem::path MakeVideo(const std::string& name, const std::string& size = "64x48",
                                       int frames = 10, int fps = 10,
                                       const std::string& codecArgs = "-c:v libx264 -pix_fmt yuv420p") {
  return RunFfmpeg(name, "-f lavfi -i testsrc=size=" + size + ":rate=" + std::to_string(fps) + " -frames:v " +
                             std::to_string(frames) + " " + codecArgs);
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::filesystem::path WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto out = VideoFixtureDir() / name;
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  return out;
}

// The first half of a good video: its index (written at the end) is gone.
inline std::filesystem::path MakeTruncatedVideo() {
  auto bytes = ReadBytes(MakeVideo("good.mp4"));
  bytes.resize(bytes.size() / 2);
  return WriteBytes("truncated.mp4", bytes);
}

// A good video whose header claims 65535 x 65535 pictures (the width and
// height fields of the H.264 sample entry).
inline std::filesystem::path MakeHugeVideo() {
  auto bytes = ReadBytes(MakeVideo("good.mp4"));
  // The sample entry inside the sample description ("stsd"), not the brand list up front.
  const std::string stsd = "stsd", tag = "avc1";
  auto it = std::search(bytes.begin(), bytes.end(), stsd.begin(), stsd.end());
  if (it != bytes.end()) it = std::search(it, bytes.end(), tag.begin(), tag.end());
  EXPECT_NE(it, bytes.end());
  if (it != bytes.end()) {
    // type(4) reserved(6) data-ref(2) pre-defined/reserved(16), then width(2) height(2).
    const size_t at = size_t(it - bytes.begin()) + 4 + 6 + 2 + 16;
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = 0xFF;
  }
  return WriteBytes("huge.mp4", bytes);
}

inline std::filesystem::path MakeBrokenVideo() {
  std::vector<uint8_t> bytes(4096);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 7919u) >> 3);
  return WriteBytes("broken.mp4", bytes);
}

#define QS_REQUIRE_FFMPEG() \
  if (!::qs::test::HaveFfmpegCommand()) GTEST_SKIP() << "no ffmpeg command"

}  // namespace qs::test
