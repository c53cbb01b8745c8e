// The shipped sounds: one clip for every SfxID, named after it, and a music
// playlist. The sound manager finds clips by name and plays them as they are,
// so a missing or misnamed file is a silent event, a clip that starts or ends
// away from zero clicks, and a hot or quiet clip stands out from the rest.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Loudness.h"
#include "ShippedPlaylist.h"
#include "Synth.h"
#include "game/board/GameManager.h"

namespace fs = std::filesystem;
using qs::audio::Planar;

namespace {

const fs::path kSfxDir = fs::path(QS_ASSETS_DIR) / "audio" / "sfx";
const fs::path kMusicDir = fs::path(QS_ASSETS_DIR) / "audio" / "music";

// SfxID values 0..32, in order, with the loudness tier each one is mastered
// to: the sound manager's table, written out here so that a renamed or
// reordered synthesiser table, or a clip moved to another tier, cannot pass
// unnoticed.
enum Tier { Tick, Burst, Move, Moment };
struct SfxEntry {
  const char* name;
  Tier tier;
};
const SfxEntry kSfx[] = {
    {"LetterPreviewPlace", Tick},
    {"LetterPreviewUndo", Tick},
    {"LetterPreviewCancel", Move},
    {"LetterPlace", Move},
    {"LetterPulse", Burst},
    {"LetterRemove", Move},
    {"LetterRemoveMultiple", Move},
    {"LetterOver", Move},
    {"PopupSpawn", Burst},
    {"PopupArrive", Burst},
    {"ScoreTick", Tick},
    {"DiscSpawn", Move},
    {"DiscHitLetter", Move},
    {"DiscScore", Burst},
    {"CardSpawn", Move},
    {"WordCardShake", Move},
    {"NewTile", Move},
    {"LevelUp", Moment},
    {"CardSelect", Tick},
    {"IndicatorPulseUp", Tick},
    {"IndicatorPulseDown", Tick},
    {"RecordBreak", Moment},
    {"RecordBreak2", Moment},
    {"GameOver", Moment},
    {"GameOverCross", Move},
    {"GameOverTileFaded", Burst},
    {"StartGame", Moment},
    {"ButtonPressed", Tick},
    {"ButtonUp", Tick},
    {"ButtonToggle", Tick},
    {"LevelClearingSound", Move},
    {"LevelEndScreenIn", Moment},
    {"LevelEndScreenOut", Move},
};
// Loudest 100 ms of each tier, LUFS. A clip too short to get there stays
// under it (it is only raised to its tier's peak ceiling).
const double kTierLufs[] = {-30.0, -27.0, -22.0, -17.0};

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
  std::string name() const { return kSfx[GetParam()].name; }
  Tier tier() const { return kSfx[GetParam()].tier; }
};

Wav loadSfx(const std::string& name) {
  Wav w;
  EXPECT_TRUE(readWav(kSfxDir / (name + ".wav"), w));
  return w;
}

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
  EXPECT_GE(peakDb, -30.0) << "clip is nearly silent";

  // Starting or stopping on a non-zero sample is a click on every play.
  EXPECT_LE(edgeLevel(w.audio, 2), 0.01) << "clip does not start and end at zero";

  // Matched within its tier: no effect jumps out of its rank or gets lost in it.
  const double lufs = qs::audio::windowMaxLufs(w.audio, qs::audio::kSfxWindow);
  EXPECT_LE(lufs, kTierLufs[tier()] + 1.0);
  EXPECT_GE(lufs, kTierLufs[tier()] - 4.0);
}

INSTANTIATE_TEST_SUITE_P(EverySfxId, SfxClip, ::testing::Range(0, int(std::size(kSfx))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kSfx[info.param].name);
                         });

// Loudness says what matters: every tick is quieter than every move, every
// move quieter than every moment.
TEST(SfxLoudness, RanksTicksUnderMovesUnderMoments) {
  double loudest[4] = {-200, -200, -200, -200}, quietest[4] = {0, 0, 0, 0};
  for (const SfxEntry& e : kSfx) {
    const Wav w = loadSfx(e.name);
    const double lufs = qs::audio::windowMaxLufs(w.audio, qs::audio::kSfxWindow);
    loudest[e.tier] = std::max(loudest[e.tier], lufs);
    quietest[e.tier] = std::min(quietest[e.tier], lufs);
  }
  EXPECT_LT(loudest[Tick], quietest[Move]);
  EXPECT_LT(loudest[Burst], quietest[Move]);
  EXPECT_LT(loudest[Move], quietest[Moment]);
}

// The busiest moment of play, mixed offline the way the device mixes it
// (a plain sum at full volume, which clips past 0 dBFS): a word commit of
// five new letters sounds one knock (the knock is rate-limited to one per
// commit), then a pulse per letter and a popup leap per letter, each at the
// game's own stagger. Pulses and popups start together here, the worst case.
TEST(SfxMix, BusiestCommitStaysUnderMinus1Dbfs) {
  const qs::game::GameManager defaults;
  const Wav place = loadSfx("LetterPlace"), pulse = loadSfx("LetterPulse"), popup = loadSfx("PopupSpawn");
  ASSERT_FALSE(place.audio.ch.empty() || pulse.audio.ch.empty() || popup.audio.ch.empty());
  std::vector<float> mix;
  const auto add = [&mix](const Wav& w, double at) {
    const std::size_t start = std::size_t(std::lround(at * 44100.0));
    const std::vector<float>& s = w.audio.ch[0];
    if (mix.size() < start + s.size()) mix.resize(start + s.size(), 0.f);
    for (std::size_t i = 0; i < s.size(); ++i) mix[start + i] += s[i];
  };
  add(place, 0.0);
  constexpr int kLetters = 5;
  for (int i = 0; i < kLetters; ++i) {
    add(pulse, double(defaults.letterWaveDelay) * i);
    add(popup, double(defaults.popupSpawnDelay) * i);
  }
  qs::audio::Planar p;
  p.ch = {mix};
  const double peakDb = qs::audio::toDb(qs::audio::samplePeak(p));
  std::cout << "busiest commit peaks at " << peakDb << " dBFS" << std::endl;
  EXPECT_LT(peakDb, -1.0);
}

// A phone speaker plays next to nothing below 300 Hz. Sounds that tell the
// player something (a refused move, a disc hit, the end of a run) keep most
// of their energy above it, measured through a 300 Hz high pass.
TEST(SfxSpectrum, WarningsAndHitsHaveTheirBodyAbove300Hz) {
  for (const char* name : {"LetterPreviewCancel", "DiscHitLetter", "GameOver", "GameOverCross"}) {
    const Wav w = loadSfx(name);
    ASSERT_FALSE(w.audio.ch.empty()) << name;
    // RBJ high pass, Butterworth Q, at 300 Hz.
    const double pi = 3.14159265358979323846, w0 = 2 * pi * 300.0 / w.audio.rate, q = 0.7071;
    const double alpha = std::sin(w0) / (2 * q), c = std::cos(w0), a0 = 1 + alpha;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, all = 0, high = 0;
    for (float v : w.audio.ch[0]) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y;
      all += double(v) * v;
      high += y * y;
    }
    ASSERT_GT(all, 0) << name;
    EXPECT_GE(high / all, 0.6) << name << ": only " << 100 * high / all << " % of its energy is above 300 Hz";
  }
}

// A clip nobody can play (a typo in its name, an effect since removed) is
// dead weight in the package and hides the misnamed one the game wanted.
TEST(SfxFolder, HoldsOnlyClipsNamedAfterAnSfxId) {
  std::set<std::string> expected;
  for (const SfxEntry& e : kSfx) expected.insert(e.name);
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

std::vector<std::string> playlist() { return qs::test::ShippedPlaylist(); }

// At least five calm tracks and twelve minutes of music, so a long session
// does not hear the same loop every few minutes.
TEST(MusicPlaylist, ListsEveryTrackInTheFolderAndLastsTwelveMinutes) {
  const std::vector<std::string> list = playlist();
  EXPECT_GE(list.size(), 5u);
  std::set<std::string> listed(list.begin(), list.end());
  EXPECT_EQ(listed.size(), list.size()) << "a track is listed twice";
  for (const auto& e : fs::directory_iterator(kMusicDir)) {
    if (e.path().extension() == ".ogg") {
      EXPECT_EQ(listed.count(e.path().filename().string()), 1u)
          << e.path().filename() << " is not in the playlist";
    }
  }
  double seconds = 0;
  std::uintmax_t bytes = 0;
  for (const auto& name : list) {
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen((kMusicDir / name).c_str(), &vf), 0) << name;
    seconds += ov_time_total(&vf, -1);
    ov_clear(&vf);
    bytes += fs::file_size(kMusicDir / name);
  }
  EXPECT_GE(seconds, 12 * 60.0);
  // A modest Vorbis quality: the music is most of the download.
  EXPECT_LE(double(bytes) / seconds, 12 * 1024.0)
      << "music averages " << bytes / seconds << " bytes a second";
}

// The scene's sound manager plays the same playlist, in the same order.
TEST(MusicPlaylist, IsWhatTheEndlessScenePlays) {
  std::ifstream f(fs::path(QS_ASSETS_DIR) / "scenes" / "Endless_new.json");
  const nlohmann::json scene = nlohmann::json::parse(f, nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  std::vector<std::string> inScene;
  const std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& j) {
    if (j.is_object() && j.value("type", "") == "SoundManager" && j.contains("musicPlaylist"))
      for (const auto& p : j["musicPlaylist"])
        inScene.push_back(fs::path(p.get<std::string>()).filename().string());
    if (j.is_structured())
      for (const auto& child : j) find(child);
  };
  find(scene);
  EXPECT_EQ(inScene, playlist());
}

class MusicTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(MusicTrack, DecodesToACalmLoopMasteredToMinus16Lufs) {
  const fs::path path = kMusicDir / GetParam();
  Planar p;
  ASSERT_TRUE(readOgg(path, p)) << "cannot decode " << path;
  EXPECT_EQ(p.rate, 44100);
  EXPECT_GE(p.ch.size(), 1u);
  EXPECT_GE(p.seconds(), 60.0);
  EXPECT_LE(p.seconds(), 240.0);

  EXPECT_LT(qs::audio::toDb(qs::audio::truePeak(p)), -1.0) << "true peak above -1 dBTP";
  EXPECT_NEAR(qs::audio::integratedLufs(p), -16.0, 0.5);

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
  // Seamless: the level just before the seam and just after it match, so the
  // loop neither drops out nor swells (a track cut from a longer render, or
  // one whose reverb tail does not reach round, would).
  const std::size_t w = 44100 / 2;
  double before = 0, after = 0;
  for (const auto& c : p.ch)
    for (std::size_t i = 0; i < w; ++i) {
      before += double(c[c.size() - w + i]) * c[c.size() - w + i];
      after += double(c[i]) * c[i];
    }
  EXPECT_LE(std::fabs(10.0 * std::log10((before + 1e-12) / (after + 1e-12))), 6.0)
      << "the half second either side of the loop point differs in level";
}

INSTANTIATE_TEST_SUITE_P(Playlist, MusicTrack, ::testing::ValuesIn(playlist()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = fs::path(info.param).stem().string();
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
