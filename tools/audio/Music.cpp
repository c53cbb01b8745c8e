// The music playlist: five calm loops built from a chord progression, a soft
// pad, a bass, an arpeggio, a sparse melody and (for two of them) a light
// rhythm. Every note is written into a circular buffer, so whatever rings past
// the last bar lands on the first one, and the reverb runs twice round the
// loop so its tail at the end is what the start already hears: the track loops
// without a seam, and the playlist crossfade has nothing to hide.
#include <array>

#include "Synth.h"

namespace qs::audio {
namespace {

struct Chord {
  int bass;                // MIDI note of the root, low
  std::array<int, 4> pad;  // voicing for the pad and the arpeggio
};

enum class Arp { Pluck, Mallet };

struct Song {
  double bpm;
  int bars;
  std::vector<Chord> progression;  // one chord a bar, repeated
  std::vector<int> scale;          // melody notes (pitch classes, 0 = C)
  int melodyLow, melodyHigh;       // melody range, MIDI
  Arp arp;
  int arpPerBeat;  // 2 = eighths
  bool drums;
  double padCutoff;
  uint32_t seed;
  // Bars (counted from 0, inclusive ranges) where the melody and the drums play.
  std::vector<std::pair<int, int>> melodyBars, drumBars;
  // Bars where the arpeggio plays; empty means all. A few bars of pad and
  // bass alone give a long track room to breathe.
  std::vector<std::pair<int, int>> arpBars;
};

// A band-limited saw as a wavetable, for the many pad voices.
struct SawTable {
  std::vector<float> t;
  SawTable() : t(4096) {
    for (std::size_t i = 0; i < t.size(); ++i)
      t[i] = float(additiveSaw(kTau * double(i) / double(t.size()), 10));
  }
  float at(double phase01) const {
    double x = phase01 * double(t.size());
    std::size_t i = std::size_t(x) % t.size();
    double f = x - std::floor(x);
    return float(t[i] * (1 - f) + t[(i + 1) % t.size()] * f);
  }
};

class Loop {
 public:
  explicit Loop(double seconds)
      : n_(frames(seconds)), dry_{Buffer(n_), Buffer(n_)}, send_{Buffer(n_), Buffer(n_)} {}

  // Adds a mono voice at `start` seconds, equal-power panned (-1 left .. 1 right),
  // with a share sent to the reverb. Wraps round the end of the loop.
  void add(const Buffer& voice, double start, double gain, double pan, double send) {
    const double angle = (pan + 1.0) * kPi / 4.0;
    const double gl = std::cos(angle) * gain, gr = std::sin(angle) * gain;
    long at = std::lround(start * kRate) % long(n_);
    if (at < 0) at += long(n_);
    for (std::size_t i = 0; i < voice.size(); ++i) {
      std::size_t j = (std::size_t(at) + i) % n_;
      dry_[0][j] += float(voice[i] * gl);
      dry_[1][j] += float(voice[i] * gr);
      send_[0][j] += float(voice[i] * gl * send);
      send_[1][j] += float(voice[i] * gr * send);
    }
  }

  Planar mix(double wet) const {
    Planar out;
    out.rate = kRate;
    out.ch = {dry_[0], dry_[1]};
    // Held chords ring the room's resonances differently in each channel;
    // the two tails are set to the same energy so the image stays centred.
    std::array<Buffer, 2> tails{Buffer(n_), Buffer(n_)};
    double energy[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
      Reverb room(0.85, 0.35, c * 23);
      OnePoleLow dark;
      for (int pass = 0; pass < 2; ++pass) {  // the first pass only fills the tail
        for (std::size_t i = 0; i < n_; ++i) {
          float y = room.run(float(dark.run(send_[std::size_t(c)][i], 6000)));
          if (pass == 1) tails[std::size_t(c)][i] = y, energy[c] += double(y) * y;
        }
      }
    }
    const double mean = 0.5 * (energy[0] + energy[1]);
    for (int c = 0; c < 2; ++c) {
      const double g = energy[c] > 0 ? wet * std::sqrt(mean / energy[c]) : 0.0;
      for (std::size_t i = 0; i < n_; ++i) out.ch[std::size_t(c)][i] += float(tails[std::size_t(c)][i] * g);
    }
    return out;
  }

 private:
  std::size_t n_;
  std::array<Buffer, 2> dry_, send_;
};

Buffer padVoice(const SawTable& saw, double hz, double seconds, double release, double cutoff, double detune,
                uint32_t seed) {
  Rng rng(seed);
  double p1 = rng.uniform(), p2 = rng.uniform();
  Svf f;
  f.q = 0.6;
  const double total = seconds + release;
  return render(total, [&](double t) {
    p1 += hz * (1 + detune) / kRate;
    p2 += hz * (1 - detune) / kRate;
    p1 -= std::floor(p1);
    p2 -= std::floor(p2);
    double x = 0.5 * (saw.at(p1) + saw.at(p2));
    double sweep = cutoff * (0.8 + 0.25 * std::sin(kTau * 0.07 * t + seed));  // slow breathing
    return f.run(x, sweep).low * swellEnv(t, 0.9, std::max(0.0, seconds - 0.9), release);
  });
}

Buffer bassVoice(double hz, double seconds) {
  return render(seconds, [&](double t) {
    double s = std::sin(kTau * hz * t) + 0.25 * std::sin(kTau * 2 * hz * t) * decay(t, 0.6);
    return s * percEnv(t, 0.012, seconds * 0.9);
  });
}

Buffer malletVoice(double hz, double seconds) {
  return render(seconds, [&](double t) {
    return (fmTone(t, hz, 4.0, 1.3, 0.05) + 0.3 * std::sin(kTau * hz * 0.5 * t)) * percEnv(t, 0.002, seconds);
  });
}

Buffer bellVoice(double hz, double seconds) {
  return render(seconds, [&](double t) {
    double env = percEnv(t, 0.004, seconds);
    return (fmTone(t, hz, 1.0, 1.1, 0.5) * 0.7 + fmTone(t, hz, 3.5, 0.6, 0.3) * 0.3) * env;
  });
}

Buffer kickVoice() {
  Glide g{95, 48, 0.08};
  return render(0.35, [&](double t) { return g.next(t) * percEnv(t, 0.003, 0.3); });
}

Buffer shakerVoice(uint32_t seed, double length) {
  Rng rng(seed);
  Svf f;
  f.q = 0.8;
  return render(length,
                [&](double t) { return f.run(rng.bipolar(), 7000).high * percEnv(t, 0.004, length * 0.6); });
}

bool inRanges(const std::vector<std::pair<int, int>>& ranges, int bar) {
  for (auto [a, b] : ranges)
    if (bar >= a && bar <= b) return true;
  return false;
}

int nearestInScale(const std::vector<int>& scale, int note, int low, int high) {
  int best = note, bestDist = 99;
  for (int n = low; n <= high; ++n) {
    bool ok = false;
    for (int pc : scale) ok = ok || (n % 12 == pc);
    if (ok && std::abs(n - note) < bestDist) best = n, bestDist = std::abs(n - note);
  }
  return best;
}

// A player that starts the track from silence hears its first sample as a
// step, so the loop is cut where both channels are nearly silent: the quietest
// point in the last 60 ms before the first downbeat (a tiny pickup). Short
// fades at both ends then change next to nothing, and the seam stays smooth.
void startAtQuietPoint(Planar& p) {
  for (auto& c : p.ch) {  // no DC offset (a plain mean keeps the loop whole)
    double mean = 0;
    for (float v : c) mean += v;
    mean /= double(c.size());
    for (auto& v : c) v = float(v - mean);
  }
  const std::size_t n = p.frames(), search = frames(0.06);
  std::size_t best = 0;
  double bestLevel = 1e9;
  for (std::size_t k = 0; k < search; ++k) {
    std::size_t i = n - 1 - k;
    std::size_t j = (i + 1) % n;
    double level = 0;
    for (const auto& c : p.ch) level += std::fabs(c[i]) + std::fabs(c[j] - c[i]) * 4.0;
    if (level < bestLevel) bestLevel = level, best = i;
  }
  for (auto& c : p.ch) {
    std::rotate(c.begin(), c.begin() + long(best), c.end());
    fadeEnds(c, 0.003, 0.003);
  }
}

Planar renderSong(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double bar = 4 * beat;
  Loop loop(s.bars * bar);
  SawTable saw;
  Rng rng(s.seed);

  for (int b = 0; b < s.bars; ++b) {
    const Chord& ch = s.progression[std::size_t(b) % s.progression.size()];
    const double t0 = b * bar;

    // Pad: each chord note as two detuned saws, swelling in and overlapping
    // the next bar so the harmony changes without a gap.
    for (std::size_t k = 0; k < ch.pad.size(); ++k) {
      Buffer v = padVoice(saw, midiHz(ch.pad[k]), bar, bar * 0.6, s.padCutoff, 0.0035,
                          s.seed + uint32_t(b * 7 + int(k)));
      loop.add(v, t0 - 0.25, 0.11, (double(k) / 1.5 - 1.0) * 0.6, 0.4);
    }

    // Bass: root on the one, a softer root or fifth on the three.
    loop.add(bassVoice(midiHz(ch.bass), bar * 0.55), t0, 0.3, 0.0, 0.05);
    loop.add(bassVoice(midiHz(ch.bass + (b % 2 ? 7 : 0)), bar * 0.45), t0 + 2 * beat, 0.2, 0.0, 0.05);

    // Arpeggio through the voicing, up then down, an octave above the pad.
    const int steps = s.arpBars.empty() || inRanges(s.arpBars, b) ? 4 * s.arpPerBeat : 0;
    static const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int i = 0; i < steps; ++i) {
      int idx = order[i % 8];
      int note = idx < 4 ? ch.pad[std::size_t(idx)] + 12 : ch.pad[0] + 24;
      double when = t0 + i * beat / s.arpPerBeat;
      double accent = (i % s.arpPerBeat == 0) ? 1.0 : 0.72;
      double vel = accent * (0.85 + 0.15 * rng.uniform());
      // Alternate sides step by step, and swap the side of the accented
      // step every beat, so neither channel gets all the strong notes.
      int side = s.arpPerBeat > 1 ? (i % 2) ^ ((i / s.arpPerBeat) % 2) : i % 2;
      double pan = side ? 0.35 : -0.35;
      if (s.arp == Arp::Pluck) {
        Buffer p = pluck(midiHz(note), 1.4, 0.5, s.seed * 31 + uint32_t(b * 64 + i));
        fadeEnds(p, 0.001, 0.2);
        loop.add(p, when, 0.20 * vel, pan, 0.45);
      } else {
        loop.add(malletVoice(midiHz(note), 0.9), when, 0.13 * vel, pan, 0.4);
      }
    }

    // Drums: a soft kick on one and three, shaker on the off-beats.
    if (s.drums && inRanges(s.drumBars, b)) {
      loop.add(kickVoice(), t0, 0.2, 0, 0.0);
      loop.add(kickVoice(), t0 + 2 * beat, 0.14, 0, 0.0);
      for (int e = 0; e < 8; ++e) {
        double g = (e % 2) ? 0.055 : 0.025;
        loop.add(shakerVoice(s.seed + uint32_t(b * 8 + e), 0.09), t0 + e * beat / 2, g,
                 (e / 2) % 2 ? 0.3 : -0.3, 0.2);
      }
    }
  }

  // Melody: a two-bar rhythm motif repeated through each four-bar phrase,
  // chord tones on the strong beats and steps of the scale in between.
  static const std::vector<std::vector<double>> rhythms = {{0, 1.5, 2, 3}, {0, 2, 3.5},      {0.5, 1, 2},
                                                           {0, 3},         {0, 1, 1.5, 2.5}, {1, 2, 3}};
  int prev = (s.melodyLow + s.melodyHigh) / 2;
  std::vector<double> motifA, motifB;
  for (int b = 0; b < s.bars; ++b) {
    if (b % 4 == 0) {
      motifA = rhythms[std::size_t(rng.below(int(rhythms.size())))];
      motifB = rhythms[std::size_t(rng.below(int(rhythms.size())))];
    }
    if (!inRanges(s.melodyBars, b)) continue;
    const Chord& ch = s.progression[std::size_t(b) % s.progression.size()];
    const auto& rhythm = (b % 2 == 0) ? motifA : motifB;
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
      int note = prev;
      if (rhythm[i] == 0 || rhythm[i] == 2) {
        int target = prev;
        int best = 999;
        for (int pcNote : ch.pad) {
          for (int oct = -2; oct <= 3; ++oct) {
            int n = pcNote + 12 * oct;
            if (n < s.melodyLow || n > s.melodyHigh) continue;
            int d = std::abs(n - target) + (rng.uniform() < 0.3 ? 2 : 0);
            if (d < best) best = d, note = n;
          }
        }
        if (best == 999) note = nearestInScale(s.scale, prev, s.melodyLow, s.melodyHigh);
      } else {
        int step = rng.uniform() < 0.5 ? -2 : 2;
        if (prev > s.melodyHigh - 3) step = -2;
        if (prev < s.melodyLow + 3) step = 2;
        note = nearestInScale(s.scale, prev + step, s.melodyLow, s.melodyHigh);
      }
      prev = note;
      double when = b * bar + rhythm[i] * beat;
      double len = (i + 1 < rhythm.size() ? rhythm[i + 1] - rhythm[i] : 4 - rhythm[i]) * beat + 1.2;
      loop.add(bellVoice(midiHz(note), len), when, 0.17, 0.15, 0.7);
    }
  }

  Planar out = loop.mix(0.55);
  startAtQuietPoint(out);
  return out;
}

Planar morningInk() {
  Song s;
  s.bpm = 80;
  s.bars = 48;
  std::vector<Chord> progression = {{48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}},
                                    {43, {55, 59, 62, 64}}, {48, {60, 64, 67, 71}}, {40, {55, 59, 62, 64}},
                                    {41, {57, 60, 64, 65}}, {43, {55, 60, 62, 67}}};
  s.progression = std::move(progression);
  s.scale = {0, 2, 4, 7, 9};
  s.melodyLow = 72;
  s.melodyHigh = 88;
  s.arp = Arp::Pluck;
  s.arpPerBeat = 2;
  s.drums = true;
  s.padCutoff = 1300;
  s.seed = 1001;
  s.melodyBars = {{8, 23}, {32, 43}};
  s.drumBars = {{4, 23}, {28, 43}};
  s.arpBars = {{0, 23}, {26, 47}};
  return renderSong(s);
}

Planar paperLanterns() {
  Song s;
  s.bpm = 66;
  s.bars = 40;
  std::vector<Chord> progression = {{41, {53, 57, 60, 64}}, {40, {52, 55, 59, 62}}, {38, {50, 53, 57, 60}},
                                    {36, {55, 59, 60, 64}}, {46, {53, 57, 58, 62}}, {45, {52, 55, 57, 60}},
                                    {38, {53, 57, 60, 64}}, {43, {55, 60, 62, 67}}};
  s.progression = std::move(progression);
  s.scale = {0, 2, 4, 7, 9};
  s.melodyLow = 69;
  s.melodyHigh = 86;
  s.arp = Arp::Pluck;
  s.arpPerBeat = 1;
  s.drums = false;
  s.padCutoff = 1000;
  s.seed = 2002;
  s.melodyBars = {{4, 19}, {24, 35}};
  return renderSong(s);
}

Planar quietMargins() {
  Song s;
  s.bpm = 92;
  s.bars = 56;
  std::vector<Chord> progression = {{38, {57, 61, 62, 66}}, {47, {57, 59, 62, 66}}, {43, {55, 59, 62, 66}},
                                    {45, {57, 61, 64, 66}}, {38, {57, 61, 62, 66}}, {42, {57, 61, 64, 66}},
                                    {43, {55, 59, 62, 66}}, {45, {57, 62, 64, 69}}};
  s.progression = std::move(progression);
  s.scale = {2, 4, 6, 9, 11};
  s.melodyLow = 74;
  s.melodyHigh = 90;
  s.arp = Arp::Mallet;
  s.arpPerBeat = 2;
  s.drums = true;
  s.padCutoff = 1200;
  s.seed = 3003;
  s.melodyBars = {{8, 31}, {40, 51}};
  s.drumBars = {{8, 35}, {40, 51}};
  return renderSong(s);
}

Planar windowSeat() {
  Song s;
  s.bpm = 72;
  s.bars = 44;
  std::vector<Chord> progression = {{45, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}}, {48, {55, 60, 64, 67}},
                                    {43, {55, 59, 62, 67}}, {38, {57, 60, 62, 65}}, {45, {57, 60, 64, 69}},
                                    {41, {57, 60, 65, 69}}, {40, {57, 59, 62, 64}}};
  s.progression = std::move(progression);
  s.scale = {0, 2, 4, 7, 9};
  s.melodyLow = 69;
  s.melodyHigh = 88;
  s.arp = Arp::Mallet;
  s.arpPerBeat = 2;
  s.drums = false;
  s.padCutoff = 1100;
  s.seed = 4004;
  s.melodyBars = {{8, 19}, {28, 39}};
  s.arpBars = {{2, 21}, {24, 43}};
  return renderSong(s);
}

Planar slowTide() {
  Song s;
  s.bpm = 70;
  s.bars = 48;
  std::vector<Chord> progression = {{43, {55, 59, 62, 66}}, {42, {54, 57, 62, 64}}, {40, {55, 59, 62, 64}},
                                    {36, {55, 59, 60, 64}}, {43, {55, 59, 62, 67}}, {47, {54, 57, 62, 66}},
                                    {48, {55, 60, 64, 67}}, {38, {54, 57, 62, 66}}};
  s.progression = std::move(progression);
  s.scale = {7, 9, 11, 2, 4};
  s.melodyLow = 74;
  s.melodyHigh = 91;
  s.arp = Arp::Pluck;
  s.arpPerBeat = 1;
  s.drums = true;
  s.padCutoff = 1150;
  s.seed = 5005;
  s.melodyBars = {{8, 23}, {32, 43}};
  s.drumBars = {{16, 39}};
  return renderSong(s);
}

}  // namespace

const std::vector<TrackDef>& musicTable() {
  static const std::vector<TrackDef> table = {
      {"01_MorningInk", "Morning Ink",
       "C major, 80 BPM: plucked arpeggio, warm pad, bells, soft kick and shaker", morningInk},
      {"02_PaperLanterns", "Paper Lanterns",
       "F lydian colours, 66 BPM: slow plucks, dark pad and bells, no drums", paperLanterns},
      {"03_QuietMargins", "Quiet Margins", "D major, 92 BPM: marimba arpeggio, pad, bells, light shaker",
       quietMargins},
      {"04_WindowSeat", "Window Seat", "A minor, 72 BPM: marimba arpeggio, soft pad and bells, no drums",
       windowSeat},
      {"05_SlowTide", "Slow Tide",
       "G major, 70 BPM: slow plucks, warm pad, bells, a light rhythm in the middle", slowTide},
  };
  return table;
}

}  // namespace qs::audio
