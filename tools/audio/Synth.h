// The game's sound synthesiser: the effect table, the music tracks and the
// mastering and file steps that turn them into assets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Loudness.h"

namespace qs::audio {

// How loud an effect is, by how much it matters. Every effect of a tier is
// matched to the tier's loudness, so the ear ranks them at once: a tick or a
// click sits far under a move, a move under the moments that end or crown a
// board. The quiet tiers also give the mixer headroom where many effects
// sound together (a word commit plays a knock, five pulses and five popups
// within a quarter second).
enum class Tier {
  Tick,    // ticks, clicks, the indicator's breathing: felt more than heard
  Burst,   // played several times in a row: the letter pulses, the popups
  Move,    // one action of the player or of the board
  Moment,  // level-up, a record, game over, a new game
};
struct TierLevel {
  const char* name;
  double lufs;    // loudest 100 ms, K-weighted
  double peakDb;  // true-peak ceiling
};
inline TierLevel tierLevel(Tier t) {
  switch (t) {
    case Tier::Tick:
      return {"tick", -30.0, -15.0};
    case Tier::Burst:
      return {"burst", -27.0, -12.0};
    case Tier::Move:
      return {"move", -22.0, -5.0};
    case Tier::Moment:
      return {"moment", -17.0, -1.5};
  }
  return {"move", -22.0, -5.0};
}

// One sound effect, in SfxID order; `name` is the SfxID name and the file name.
struct SfxDef {
  const char* name;
  const char* purpose;
  Tier tier;
  std::function<Buffer()> make;
};
const std::vector<SfxDef>& sfxTable();

// One music track of the playlist, rendered as a seamless loop.
struct TrackDef {
  const char* file;  // file name without extension
  const char* title;
  const char* description;
  std::function<Planar()> make;
};
const std::vector<TrackDef>& musicTable();

// Effects are matched on the loudness of their loudest 100 ms (see
// windowMaxLufs); a clip is never pushed past the peak ceiling.
constexpr double kSfxWindow = 0.1;
constexpr double kMusicTargetLufs = -16.0;
// Vorbis VBR quality of the music: about 64-80 kbit/s for these calm,
// sparse mixes, which keeps twelve minutes of music near 7 MiB.
constexpr float kMusicQuality = 0.1f;
constexpr double kPeakCeilingDb = -1.5;  // leaves room for the encoder and the DAC

// 16-bit PCM WAV with TPDF dither (deterministic).
bool writeWav16(const std::string& path, const Planar& audio, uint32_t ditherSeed);
// Ogg Vorbis at the given VBR quality (-0.1 .. 1.0).
bool writeOggVorbis(const std::string& path, const Planar& audio, float quality);
// Reads back a 16-bit PCM WAV that writeWav16 wrote.
bool readWav16(const std::string& path, Planar& out);
// Decodes an Ogg Vorbis file back, to measure what players will hear.
bool readOggVorbis(const std::string& path, Planar& out);

}  // namespace qs::audio
