// Sound files tell their format and length from their headers alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "audio/WavBytes.h"
#include "engine/audio/AudioFileInfo.h"

namespace qs::test {
namespace {

TEST(AudioFileInfo, WavHeadersGiveChannelsRateAndLength) {
  struct Case {
    const char* what;
    WavLayout layout;
    int channels, rate;
    double seconds;
  };
  WavLayout list;
  list.chunkBeforeData = "odd";  // 3 bytes: padded to 4
  WavLayout overclaim;
  overclaim.claimedDataBytes = 0x7FFFFFF0;  // a streamed file that never fixed its header
  WavLayout floats;
  floats.bits = 32;
  floats.formatTag = 3;
  floats.channels = 2;
  floats.seconds = 0.25;
  WavLayout stereo;
  stereo.channels = 2;
  stereo.rate = 22050;
  stereo.seconds = 1.5;
  const Case cases[] = {
      {"plain mono", {}, 1, 44100, 0.5},
      {"stereo 22 kHz", stereo, 2, 22050, 1.5},
      {"float samples", floats, 2, 44100, 0.25},
      {"a padded chunk before the data", list, 1, 44100, 0.5},
      {"a data size past the end of the file", overclaim, 1, 44100, 0.5},
  };
  for (const Case& c : cases) {
    std::string error;
    auto info = ProbeAudioBytes(WavBytes(c.layout), error);
    ASSERT_TRUE(info) << c.what << ": " << error;
    EXPECT_EQ(info->format, AudioFileInfo::Format::Wav);
    EXPECT_EQ(info->channels, c.channels) << c.what;
    EXPECT_EQ(info->sampleRate, c.rate) << c.what;
    EXPECT_NEAR(info->lengthSeconds, c.seconds, 1e-4) << c.what;
  }
}

TEST(AudioFileInfo, BrokenOrForeignFilesAreRefusedWithAReason) {
  WavLayout backwards;
  backwards.dataBeforeFormat = true;
  WavLayout noBits;
  noBits.bits = 0;
  const std::string wav = WavBytes({});
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not a WAV or Ogg Vorbis file"},
      {"text", "hello, this is not a sound at all", "not a WAV or Ogg Vorbis file"},
      {"data before format", WavBytes(backwards), "the WAV data comes before its format"},
      {"no sample size", WavBytes(noBits), "the WAV format is not one of plain samples"},
      {"cut inside the format", wav.substr(0, 30), "no WAV format and data chunks"},
      {"Ogg but not Vorbis", std::string("OggS") + std::string(60, '\0'), "the Ogg stream is not Vorbis"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ProbeAudioBytes(c.bytes, error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
  std::string error;
  EXPECT_FALSE(ProbeAudioFile("/nonexistent/x.wav", error));
  EXPECT_EQ(error, "cannot open /nonexistent/x.wav");
  // A FIFO named like a clip would block a plain open for ever.
  const std::string fifo =
      (std::filesystem::temp_directory_path() / ("qs-clip-" + std::to_string(::getpid()) + ".wav")).string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ProbeAudioFile(fifo, error));
  EXPECT_EQ(error, "not a regular file: " + fifo);
  std::filesystem::remove(fifo);
}

TEST(AudioFileInfo, OggVorbisLengthComesFromTheLastPage) {
  struct Case {
    const char* file;
    int channels, rate;
    double seconds;
  };
  const Case cases[] = {{"short_mono_22k.ogg", 1, 22050, 0.75}, {"long_stereo.ogg", 2, 44100, 9.5}};
  for (const Case& c : cases) {
    std::string error;
    auto info = ProbeAudioFile(std::filesystem::path(QS_AUDIO_FIXTURES) / c.file, error);
    ASSERT_TRUE(info) << c.file << ": " << error;
    EXPECT_EQ(info->format, AudioFileInfo::Format::OggVorbis);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_NEAR(info->lengthSeconds, c.seconds, 1e-3) << c.file;
  }
}

TEST(AudioFileInfo, DamagedBytesNeverCrashTheProbe) {
  std::ifstream in(std::filesystem::path(QS_AUDIO_FIXTURES) / "short_mono_22k.ogg", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string ogg = ss.str(), wav = WavBytes({});
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    std::string b = (round % 2 ? ogg : wav).substr(0, rng() % 200 + 4);
    for (int k = 0; k < 6; ++k) b[rng() % b.size()] = char(rng());
    std::string error;
    (void)ProbeAudioBytes(b, error);
  }
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// A clip that still plays but is not what its header says (cut short, or a
// header that claims gigabytes) is named as such, so the loader can say it.
TEST(AudioFileInfo, ACutShortOrOverclaimingClipCarriesItsProblem) {
  std::ifstream ogg(std::filesystem::path(QS_AUDIO_FIXTURES) / "long_stereo.ogg", std::ios::binary);
  const std::string wholeOgg((std::istreambuf_iterator<char>(ogg)), std::istreambuf_iterator<char>());
  const std::string wholeWav = WavBytes(WavLayout{});
  WavLayout lying;
  lying.claimedDataBytes = int64_t(2147483648LL);
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;  // a part of the problem, or nullptr for none
  } cases[] = {
      {"whole WAV", wholeWav, nullptr},
      {"WAV cut to 5 %", wholeWav.substr(0, wholeWav.size() / 20), "bytes of sound but the file holds"},
      {"WAV claiming 2 GB", WavBytes(lying), "claims 2147483648 bytes of sound"},
      {"whole Ogg", wholeOgg, nullptr},
      {"Ogg cut to 40 %", wholeOgg.substr(0, wholeOgg.size() * 2 / 5), "the Ogg stream has no last page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto info = ProbeAudioBytes(c.bytes, error);
    ASSERT_TRUE(info) << error;
    if (c.problem)
      EXPECT_NE(info->problem.find(c.problem), std::string::npos) << info->problem;
    else
      EXPECT_EQ(info->problem, "");
  }
}

}  // namespace
}  // namespace qs::test
