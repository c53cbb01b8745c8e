// The busiest moments of play, mixed from the shipped clips over the shipped
// music through the mixer the SDL device plays (and the browser build too):
// the output never goes past -1 dBFS, at the scene's music volume or at full
// volume, wherever in a track the moment falls.
#ifdef QS_TEST_SDL

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedPlaylist.h"
#include "engine/backend/sdl/MasterMixer.h"
#include "game/board/GameManager.h"

namespace fs = std::filesystem;

namespace qs {
namespace {

const fs::path kSfxDir = fs::path(QS_ASSETS_DIR) / "audio" / "sfx";
const fs::path kMusicDir = fs::path(QS_ASSETS_DIR) / "audio" / "music";

// A mono 16-bit WAV as the device holds it: stereo frames. Empty when unreadable.
std::vector<int16_t> stereoClip(const std::string& name) {
  std::ifstream f(kSfxDir / (name + ".wav"), std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), {});
  std::vector<int16_t> out;
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::size_t size =
        d[at + 4] | (d[at + 5] << 8) | (d[at + 6] << 16) | (std::size_t(d[at + 7]) << 24);
    if (std::string(d.begin() + long(at), d.begin() + long(at) + 4) == "data") {
      for (std::size_t i = 0; i + 1 < size && at + 9 + i < d.size(); i += 2) {
        const auto s = int16_t(d[at + 8 + i] | (d[at + 9 + i] << 8));
        out.push_back(s);
        out.push_back(s);
      }
      return out;
    }
    at += 8 + size + (size & 1);
  }
  return out;
}

struct Cue {
  double at;  // seconds
  const char* effect;
};
struct Moment {
  const char* name;
  std::vector<Cue> cues;
};

// The moments that stack the most effects, timed as the game plays them.
std::vector<Moment> busiestMoments() {
  const game::GameManager gm;
  const double wave = gm.letterWaveDelay, popups = gm.popupSpawnDelay, flight = gm.popupFlightDur;
  Moment cross{"a five-letter commit that crosses one letter and wears out another", {}};
  // One frame: the knock of the new letters, the ping of the crossed one, the crumble of the worn one.
  cross.cues = {{0, "LetterPlace"}, {0, "LetterOver"}, {0, "LetterRemove"}};
  for (int i = 0; i < 5; ++i) {
    cross.cues.push_back({wave * i, "LetterPulse"});
    cross.cues.push_back({popups * i, "PopupSpawn"});
  }
  Moment full{"the popups that fill the bar, the level-up and a new tile", {}};
  for (int i = 0; i < 5; ++i) full.cues.push_back({popups * i, "PopupArrive"});
  full.cues.push_back({popups * 4, "LevelUp"});
  full.cues.push_back({popups * 4 + 0.3, "NewTile"});
  full.cues.push_back({popups * 4 + flight, "PopupArrive"});
  Moment lost{"a lost run with a new best: crosses, the game-over phrase, the end screen, the record", {}};
  for (int i = 0; i < 3; ++i) lost.cues.push_back({0.1 * i, "GameOverCross"});
  lost.cues.push_back({0, "GameOver"});
  lost.cues.push_back({0.3, "LevelEndScreenIn"});
  lost.cues.push_back({0.4, "RecordBreak"});
  return {cross, full, lost};
}

double toDb(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

struct Peaks {
  double summed = 0;  // the plain sum, before the limiter
  double output = 0;  // what the mixer hands the device
};

// Plays one moment `offset` frames into `track` at `musicVolume`, in buffers
// of 64 frames (an effect starts at the buffer after its cue, as on the device).
Peaks mixMoment(const Moment& m, const std::map<std::string, std::vector<int16_t>>& clips,
                const fs::path& track, int64_t offset, float musicVolume) {
  constexpr int kBlock = 64;
  std::string error;
  MasterMixer mixer;
  auto stream = VorbisStream::Open(track, error);
  auto plain = VorbisStream::Open(track, error);
  if (!stream || !plain) return {};
  mixer.Music().Start(0, std::move(stream), "music", musicVolume, true, offset);
  MusicMixer music;  // the same music alone, for the plain sum
  music.Start(0, std::move(plain), "music", musicVolume, true, offset);

  double lastCue = 0;
  for (const Cue& c : m.cues)
    lastCue = std::max(lastCue, c.at + double(clips.at(c.effect).size() / 2) / kMixRate);
  const int64_t total = int64_t((lastCue + 0.05) * kMixRate);
  std::vector<float> summed(std::size_t(total + kBlock) * kMixChannels, 0.0f);
  std::vector<int16_t> out(kBlock * kMixChannels);
  Peaks p;
  std::size_t next = 0;
  std::vector<Cue> cues = m.cues;
  std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
  for (int64_t at = 0; at < total; at += kBlock) {
    for (; next < cues.size() && cues[next].at * kMixRate <= double(at); ++next) {
      const std::vector<int16_t>& clip = clips.at(cues[next].effect);
      mixer.PlayEffect(clip.data(), int64_t(clip.size() / 2), 1.0f);
      for (std::size_t i = 0; i < clip.size() && std::size_t(at) * 2 + i < summed.size(); ++i)
        summed[std::size_t(at) * 2 + i] += float(clip[i]) / 32768.0f;
    }
    music.MixInto(summed.data() + at * kMixChannels, kBlock);
    mixer.Mix(out.data(), kBlock);
    for (int16_t s : out) p.output = std::max(p.output, std::abs(double(s)) / 32768.0);
  }
  for (float s : summed) p.summed = std::max(p.summed, double(std::fabs(s)));
  return p;
}

TEST(MasterMix, TheBusiestMomentsOverMusicStayUnderMinus1Dbfs) {
  std::map<std::string, std::vector<int16_t>> clips;
  const std::vector<Moment> moments = busiestMoments();
  for (const Moment& m : moments)
    for (const Cue& c : m.cues) {
      if (clips.count(c.effect)) continue;
      clips[c.effect] = stereoClip(c.effect);
      ASSERT_FALSE(clips[c.effect].empty()) << "no clip " << c.effect;
    }
  const std::vector<std::string> tracks = test::ShippedPlaylist();
  ASSERT_FALSE(tracks.empty());

  constexpr int kOffsets = 40;  // random places in random tracks, per moment and volume
  constexpr double kCeilingDb = -1.0;
  std::mt19937 rng(33);
  std::ostringstream table;
  table << "| moment | music volume | plain sum: worst (dBFS) | plain sum over 0 dBFS | output: worst (dBFS) "
           "|\n"
        << "|---|---|---|---|---|\n";
  for (const Moment& m : moments) {
    for (float volume : {0.5f, 1.0f}) {
      double worstSum = 0, worstOut = 0;
      int overFull = 0;
      for (int i = 0; i < kOffsets; ++i) {
        const fs::path track = kMusicDir / tracks[rng() % tracks.size()];
        const int64_t offset = int64_t(rng() % (120u * kMixRate));
        const Peaks p = mixMoment(m, clips, track, offset, volume);
        ASSERT_GT(p.output, 0.0) << track << " did not play";
        worstSum = std::max(worstSum, p.summed);
        worstOut = std::max(worstOut, p.output);
        overFull += p.summed > 1.0 ? 1 : 0;
        EXPECT_LE(toDb(p.output), kCeilingDb)
            << m.name << ", music at " << volume << ", " << track.filename() << " from frame " << offset;
      }
      char row[400];
      std::snprintf(row, sizeof row, "| %s | %.1f | %+.1f | %d of %d | %.2f |\n", m.name, double(volume),
                    toDb(worstSum), overFull, kOffsets, toDb(worstOut));
      table << row;
    }
  }
  std::cout << table.str() << std::flush;
}

// A lone effect well under the ceiling passes untouched (the limiter only
// delays it by its look-ahead): the limiter must not colour ordinary play.
TEST(MasterMix, AQuietEffectPassesUnchanged) {
  const std::vector<int16_t> clip = stereoClip("LetterPlace");
  ASSERT_FALSE(clip.empty());
  MasterMixer mixer;
  mixer.PlayEffect(clip.data(), int64_t(clip.size() / 2), 0.5f);
  std::vector<int16_t> out(clip.size() + 1024);
  for (std::size_t at = 0; at < out.size(); at += 1024)
    mixer.Mix(out.data() + at, int(std::min<std::size_t>(1024, out.size() - at) / 2));
  const PeakLimiter reference;
  const std::size_t lag = std::size_t(reference.Latency()) * 2;
  int largestError = 0;
  for (std::size_t i = 0; i < clip.size(); ++i)
    largestError = std::max(largestError, std::abs(int(out[i + lag]) - int(clip[i]) / 2));
  EXPECT_LE(largestError, 1);
  EXPECT_EQ(mixer.DeepestReductionDb(), 0.0f);
}

}  // namespace
}  // namespace qs

#endif
