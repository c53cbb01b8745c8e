// The game's sound synthesiser: the effect table, the music tracks and the
// mastering and file steps that turn them into assets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Loudness.h"

namespace qs::audio {

// One sound effect, in SfxID order; `name` is the SfxID name and the file name.
struct SfxDef {
  const char* name;
  const char* purpose;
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
constexpr double kSfxTargetLufs = -18.0;
constexpr double kMusicTargetLufs = -16.0;
constexpr double kPeakCeilingDb = -1.5;  // leaves room for the encoder and the DAC

// 16-bit PCM WAV with TPDF dither (deterministic).
bool writeWav16(const std::string& path, const Planar& audio, uint32_t ditherSeed);
// Ogg Vorbis at the given VBR quality (-0.1 .. 1.0).
bool writeOggVorbis(const std::string& path, const Planar& audio, float quality);
// Decodes an Ogg Vorbis file back, to measure what players will hear.
bool readOggVorbis(const std::string& path, Planar& out);

}  // namespace qs::audio
