// The few building blocks every Quillsong sound is made of: oscillators,
// envelopes, filters, a plucked string, an FM bell and a small reverb.
// Everything is deterministic (our own noise generator, no clocks), so the
// same source always renders the same files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qs::audio {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2.0 * kPi;

using Buffer = std::vector<float>;

// Equal temperament, A4 = 440 Hz; MIDI numbers (60 = middle C).
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

inline std::size_t frames(double seconds) { return std::size_t(std::lround(seconds * kRate)); }

// xorshift32: cheap, repeatable noise and choices.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
  double bipolar() { return uniform() * 2.0 - 1.0; }
  int below(int n) { return int(uniform() * n); }
};

// Exponential decay reaching -60 dB after `t60` seconds.
inline double decay(double t, double t60) { return std::exp(-6.907755 * t / t60); }

// Attack then exponential decay; the attack is a raised cosine so the sound
// never starts with a step (a step is a click).
inline double percEnv(double t, double attack, double t60) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
  return decay(t - attack, t60);
}

// Attack, hold at 1, release; all edges raised-cosine. For pads and swells.
inline double swellEnv(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  if (t < release) return 0.5 + 0.5 * std::cos(kPi * t / release);
  return 0;
}

// A sine whose frequency glides exponentially from f0 to f1 over `glide` s.
struct Glide {
  double f0, f1, glide, phase = 0;
  double next(double t) {
    double k = std::min(1.0, t / glide);
    double f = f0 * std::pow(f1 / f0, k);
    phase += kTau * f / kRate;
    return std::sin(phase);
  }
};

// Triangle from its first odd harmonics: soft, round and alias-free.
inline double softTriangle(double phase) {
  return (8.0 / (kPi * kPi)) * (std::sin(phase) - std::sin(3 * phase) / 9.0 + std::sin(5 * phase) / 25.0 -
                                std::sin(7 * phase) / 49.0);
}

// Saw with `n` harmonics (band-limited by construction).
inline double additiveSaw(double phase, int n) {
  double s = 0;
  for (int k = 1; k <= n; ++k) s += std::sin(k * phase) / k;
  return s * (2.0 / kPi);
}

// Two-operator FM: a bell when the ratio is inharmonic, an electric piano or
// marimba when it is close to a whole number.
inline double fmTone(double t, double hz, double ratio, double index, double indexT60) {
  double mod = std::sin(kTau * hz * ratio * t) * index * decay(t, indexT60);
  return std::sin(kTau * hz * t + mod);
}

// Chamberlin state-variable filter; gives low, band and high outputs.
struct Svf {
  double low = 0, band = 0;
  double q = 0.7;
  struct Out {
    double low, band, high;
  };
  Out run(double x, double cutoffHz) {
    double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate * 0.16) / kRate);
    double damp = 1.0 / q;
    double high = x - low - damp * band;
    band += f * high;
    low += f * band;
    return {low, band, high};
  }
};

struct OnePoleLow {
  double y = 0;
  double run(double x, double cutoffHz) {
    double a = 1.0 - std::exp(-kTau * cutoffHz / kRate);
    y += a * (x - y);
    return y;
  }
};

// Karplus-Strong plucked string with a brightness control.
inline Buffer pluck(double hz, double seconds, double brightness, uint32_t seed) {
  Rng rng(seed);
  const std::size_t n = frames(seconds);
  const std::size_t period = std::max<std::size_t>(2, std::size_t(kRate / hz));
  std::vector<double> line(period);
  OnePoleLow shape;
  for (auto& v : line) v = shape.run(rng.bipolar(), 1000.0 + 9000.0 * brightness);
  Buffer out(n);
  std::size_t idx = 0;
  double prev = 0;
  const double loss = 0.996;
  for (std::size_t i = 0; i < n; ++i) {
    double cur = line[idx];
    double avg = loss * (brightness * cur + (1.0 - brightness) * 0.5 * (cur + prev));
    prev = cur;
    line[idx] = avg;
    idx = (idx + 1) % period;
    out[i] = float(cur);
  }
  return out;
}

// Adds `src` into `dst` at `offset` seconds with gain, growing dst if needed.
inline void mixInto(Buffer& dst, const Buffer& src, double offset, double gain) {
  std::size_t at = frames(offset);
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += float(src[i] * gain);
}

// Renders `seconds` of fn(t) into a buffer.
template <class F>
Buffer render(double seconds, F&& fn) {
  Buffer b(frames(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = float(fn(double(i) / kRate));
  return b;
}

// A Schroeder-Moorer room: eight damped combs into four all-passes. Used
// dry/wet mixed on the chimes and the music so they sit in a space.
struct Reverb {
  struct Comb {
    std::vector<float> buf;
    std::size_t i = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> buf;
    std::size_t i = 0;
  };
  Comb combs[8];
  AllPass passes[4];
  float feedback, damp;

  explicit Reverb(double size = 0.8, double damping = 0.3, int spread = 0) {
    const int combLen[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int passLen[4] = {556, 441, 341, 225};
    for (int k = 0; k < 8; ++k) combs[k].buf.assign(std::size_t(combLen[k] + spread), 0.f);
    for (int k = 0; k < 4; ++k) passes[k].buf.assign(std::size_t(passLen[k] + spread), 0.f);
    feedback = float(0.7 + 0.28 * size);
    damp = float(damping);
  }
  float run(float x) {
    float out = 0;
    for (auto& c : combs) {
      float y = c.buf[c.i];
      c.store = y * (1 - damp) + c.store * damp;
      c.buf[c.i] = x + c.store * feedback;
      c.i = (c.i + 1) % c.buf.size();
      out += y;
    }
    out *= 0.125f;
    for (auto& a : passes) {
      float b = a.buf[a.i];
      a.buf[a.i] = out + b * 0.5f;
      a.i = (a.i + 1) % a.buf.size();
      out = b - out;
    }
    return out;
  }
};

// Raised-cosine fades at both ends so playback starts and stops at zero.
inline void fadeEnds(Buffer& b, double fadeIn, double fadeOut) {
  std::size_t nIn = std::min(b.size(), frames(fadeIn));
  std::size_t nOut = std::min(b.size(), frames(fadeOut));
  for (std::size_t i = 0; i < nIn; ++i) b[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(nIn)));
  for (std::size_t i = 0; i < nOut; ++i)
    b[b.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(nOut)));
}

// Cuts the silent tail (below -66 dB of the peak), keeping a short margin.
inline void trimTail(Buffer& b) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  const float floor = peak * 0.0005f;
  std::size_t last = b.size();
  while (last > 0 && std::fabs(b[last - 1]) < floor) --last;
  b.resize(std::min(b.size(), last + frames(0.005)));
}

// Removes any DC offset, which would otherwise click at the start and end.
inline void removeDc(Buffer& b) {
  double y = 0, prevX = 0;
  const double r = 0.9995;
  for (auto& s : b) {
    double x = s;
    y = x - prevX + r * y;
    prevX = x;
    s = float(y);
  }
}

}  // namespace qs::audio
