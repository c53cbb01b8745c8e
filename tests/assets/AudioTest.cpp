// The shipped sounds: one clip for every SfxID, named after it, and a music
// playlist. The sound manager finds clips by name and plays them as they are,
// so a missing or misnamed file is a silent event, a clip that starts or ends
// away from zero clicks, and a hot or quiet clip stands out from the rest.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Synth.h"

namespace fs = std::filesystem;
using qs::audio::Planar;

namespace {

const fs::path kSfxDir = fs::path(QS_ASSETS_DIR) / "audio" / "sfx";
const fs::path kMusicDir = fs::path(QS_ASSETS_DIR) / "audio" / "music";

// SfxID values 0..32, in order: the sound manager's table, written out here
// so that a renamed or reordered synthesiser table cannot pass unnoticed.
const char* const kSfxNames[] = {
    "LetterPreviewPlace",   "LetterPreviewUndo", "LetterPreviewCancel",
    "LetterPlace",          "LetterPulse",       "LetterRemove",
    "LetterRemoveMultiple", "LetterOver",        "PopupSpawn",
    "PopupArrive",          "ScoreTick",         "DiscSpawn",
    "DiscHitLetter",        "DiscScore",         "CardSpawn",
    "WordCardShake",        "NewTile",           "LevelUp",
    "CardSelect",           "IndicatorPulseUp",  "IndicatorPulseDown",
    "RecordBreak",          "RecordBreak2",      "GameOver",
    "GameOverCross",        "GameOverTileFaded", "StartGame",
    "ButtonPressed",        "ButtonUp",          "ButtonToggle",
    "LevelClearingSound",   "LevelEndScreenIn",  "LevelEndScreenOut",
};

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

struct Wav {
  int channels = 0, rate = 0, bits = 0, format = 0;
  Planar audio;
};

// Reads a RIFF WAV, walking the chunks; fails on anything but integer PCM.
::testing::AssertionResult readWav(const fs::path& path, Wav& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return ::testing::AssertionFailure() << "cannot open " << path;
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), {});
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
      std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
    return ::testing::AssertionFailure() << path << " is not a RIFF WAVE file";
  bool haveFmt = false;
  for (std::size_t at = 12; at + 8 <= d.size();) {
    std::string id(d.begin() + long(at), d.begin() + long(at) + 4);
    std::size_t size = le32(&d[at + 4]);
    if (at + 8 + size > d.size())
      return ::testing::AssertionFailure() << path << ": chunk " << id << " overruns";
    const unsigned char* body = &d[at + 8];
    if (id == "fmt ") {
      out.format = le16(body);
      out.channels = le16(body + 2);
      out.rate = int(le32(body + 4));
      out.bits = le16(body + 14);
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt || out.format != 1 || out.bits != 16 || out.channels < 1)
        return ::testing::AssertionFailure() << path << ": not 16-bit PCM";
      std::size_t n = size / 2 / std::size_t(out.channels);
      out.audio.rate = out.rate;
      out.audio.ch.assign(std::size_t(out.channels), std::vector<float>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < out.channels; ++c)
          out.audio.ch[std::size_t(c)][i] =
              float(int16_t(le16(body + 2 * (i * std::size_t(out.channels) + std::size_t(c))))) / 32768.f;
      return ::testing::AssertionSuccess();
    }
    at += 8 + size + (size & 1);
  }
  return ::testing::AssertionFailure() << path << " has no data chunk";
}

// The largest of the first and last `n` samples: where playback starts from
// and stops to silence.
double edgeLevel(const Planar& p, std::size_t n) {
  n = std::min(p.frames(), n);
  double peak = 0;
  for (const auto& c : p.ch)
    for (std::size_t i = 0; i < n; ++i)
      peak = std::max({peak, double(std::fabs(c[i])), double(std::fabs(c[c.size() - 1 - i]))});
  return peak;
}

class SfxClip : public ::testing::TestWithParam<int> {
 protected:
  std::string name() const { return kSfxNames[GetParam()]; }
};

TEST_P(SfxClip, IsAShortCleanMatchedMonoWav) {
  const fs::path path = kSfxDir / (name() + ".wav");
  ASSERT_TRUE(fs::exists(path)) << "no clip for SfxID " << GetParam() << " (" << name() << ")";
  Wav w;
  ASSERT_TRUE(readWav(path, w));
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 44100);

  const double seconds = w.audio.seconds();
  EXPECT_GE(seconds, 0.02);
  EXPECT_LE(seconds, 1.6) << "effects must stay short; long ones overlap the next event";

  const double peakDb = qs::audio::toDb(qs::audio::samplePeak(w.audio));
  EXPECT_LE(peakDb, -1.0) << "peak above -1 dBFS";
  EXPECT_GE(peakDb, -24.0) << "clip is nearly silent";

  // Starting or stopping on a non-zero sample is a click on every play.
  EXPECT_LE(edgeLevel(w.audio, 2), 0.01) << "clip does not start and end at zero";

  // Matched loudness: no effect jumps out of the mix or gets lost in it.
  const double lufs = qs::audio::windowMaxLufs(w.audio, qs::audio::kSfxWindow);
  EXPECT_NEAR(lufs, qs::audio::kSfxTargetLufs, 2.5);
}

INSTANTIATE_TEST_SUITE_P(EverySfxId, SfxClip, ::testing::Range(0, int(std::size(kSfxNames))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kSfxNames[info.param]);
                         });

// A clip nobody can play (a typo in its name, an effect since removed) is
// dead weight in the package and hides the misnamed one the game wanted.
TEST(SfxFolder, HoldsOnlyClipsNamedAfterAnSfxId) {
  std::set<std::string> expected(std::begin(kSfxNames), std::end(kSfxNames));
  ASSERT_TRUE(fs::is_directory(kSfxDir));
  for (const auto& e : fs::directory_iterator(kSfxDir))
    EXPECT_EQ(expected.count(e.path().stem().string()), 1u) << e.path().filename() << " matches no SfxID";
}

bool readOgg(const fs::path& path, Planar& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  out.rate = int(info->rate);
  out.ch.assign(std::size_t(info->channels), {});
  int section = 0;
  long n = 0;
  float** pcm = nullptr;
  while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
    for (std::size_t c = 0; c < out.ch.size(); ++c) out.ch[c].insert(out.ch[c].end(), pcm[c], pcm[c] + n);
  ov_clear(&vf);
  return n == 0;
}

std::vector<std::string> playlist() {
  std::ifstream f(kMusicDir / "playlist.txt");
  std::vector<std::string> out;
  for (std::string line; std::getline(f, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

TEST(MusicPlaylist, ListsEveryTrackInTheFolderAndAtLeastThree) {
  const std::vector<std::string> list = playlist();
  EXPECT_GE(list.size(), 3u);
  std::set<std::string> listed(list.begin(), list.end());
  EXPECT_EQ(listed.size(), list.size()) << "a track is listed twice";
  for (const auto& e : fs::directory_iterator(kMusicDir)) {
    if (e.path().extension() == ".ogg") {
      EXPECT_EQ(listed.count(e.path().filename().string()), 1u)
          << e.path().filename() << " is not in the playlist";
    }
  }
}

class MusicTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(MusicTrack, DecodesToACalmLoopMasteredToMinus16Lufs) {
  const fs::path path = kMusicDir / GetParam();
  Planar p;
  ASSERT_TRUE(readOgg(path, p)) << "cannot decode " << path;
  EXPECT_EQ(p.rate, 44100);
  EXPECT_GE(p.ch.size(), 1u);
  EXPECT_GE(p.seconds(), 60.0);
  EXPECT_LE(p.seconds(), 120.0);

  EXPECT_LE(qs::audio::toDb(qs::audio::samplePeak(p)), -1.0) << "peak above -1 dBFS";
  EXPECT_NEAR(qs::audio::integratedLufs(p), -16.0, 1.0);

  // A lopsided mix sounds like a broken speaker on a phone held in one hand.
  if (p.ch.size() == 2) {
    double energy[2] = {0, 0};
    for (int c = 0; c < 2; ++c)
      for (float v : p.ch[std::size_t(c)]) energy[c] += double(v) * v;
    EXPECT_LE(std::fabs(10.0 * std::log10(energy[0] / energy[1])), 1.5) << "left and right differ in level";
  }

  // The track starts from silence when music is switched on, and runs from
  // its end into its start when it loops: both must be smooth.
  EXPECT_LE(edgeLevel(p, 2), 0.02) << "track starts or ends on a step";
}

INSTANTIATE_TEST_SUITE_P(Playlist, MusicTrack, ::testing::ValuesIn(playlist()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = fs::path(info.param).stem().string();
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
