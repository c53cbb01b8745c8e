// Loudness and peak measures for our sounds, after ITU-R BS.1770 (the meter
// behind LUFS). The synthesiser masters with it and the asset tests check the
// committed files with it, so both agree on what "-16 LUFS" means.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qs::audio {

// A buffer of planar channels, all the same length, at one sample rate.
struct Planar {
  int rate = 44100;
  std::vector<std::vector<float>> ch;
  std::size_t frames() const { return ch.empty() ? 0 : ch[0].size(); }
  double seconds() const { return double(frames()) / rate; }
};

namespace detail {

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double run(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (a head-related high shelf, then a high pass),
// derived for any sample rate from their analogue prototypes.
inline void kWeighting(int rate, Biquad& shelf, Biquad& highPass) {
  const double pi = 3.14159265358979323846;
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    highPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
}

// K-weighted square of every frame, summed over channels.
inline std::vector<double> weightedPower(const Planar& p) {
  std::vector<double> power(p.frames(), 0.0);
  for (const auto& c : p.ch) {
    Biquad shelf{}, hp{};
    kWeighting(p.rate, shelf, hp);
    for (std::size_t i = 0; i < c.size(); ++i) {
      double y = hp.run(shelf.run(c[i]));
      power[i] += y * y;
    }
  }
  return power;
}

inline double toLufs(double meanPower) {
  return meanPower > 0 ? -0.691 + 10.0 * std::log10(meanPower) : -200.0;
}

// Mean power of 400 ms blocks every `step` seconds. Clips shorter than a block
// are measured as one block padded with silence, as a listener hears them.
inline std::vector<double> blockPowers(const Planar& p, double step, double window = 0.4) {
  const std::vector<double> power = weightedPower(p);
  const std::size_t block = std::size_t(window * p.rate);
  const std::size_t hop = std::max<std::size_t>(1, std::size_t(step * p.rate));
  std::vector<double> prefix(power.size() + 1, 0.0);
  for (std::size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
  std::vector<double> out;
  if (power.size() <= block) {
    out.push_back(prefix.back() / double(block));
    return out;
  }
  for (std::size_t start = 0; start + block <= power.size(); start += hop)
    out.push_back((prefix[start + block] - prefix[start]) / double(block));
  return out;
}

}  // namespace detail

// Integrated loudness with the absolute (-70 LUFS) and relative (-10 LU) gates.
inline double integratedLufs(const Planar& p) {
  std::vector<double> blocks = detail::blockPowers(p, 0.1);
  double sum = 0;
  std::size_t n = 0;
  for (double b : blocks)
    if (detail::toLufs(b) > -70.0) sum += b, ++n;
  if (n == 0) return -200.0;
  const double relativeGate = detail::toLufs(sum / double(n)) - 10.0;
  sum = 0;
  n = 0;
  for (double b : blocks)
    if (detail::toLufs(b) > -70.0 && detail::toLufs(b) > relativeGate) sum += b, ++n;
  return n ? detail::toLufs(sum / double(n)) : -200.0;
}

// The loudest `window` seconds of a clip, K-weighted. With 400 ms this is the
// standard momentary loudness; for short effects we use 100 ms, close to the
// ear's own integration time, so a 50 ms tick and a one-second chime that
// measure the same also sound about as loud.
inline double windowMaxLufs(const Planar& p, double window) {
  double best = 0;
  for (double b : detail::blockPowers(p, 0.005, window)) best = std::max(best, b);
  return detail::toLufs(best);
}
inline double momentaryMaxLufs(const Planar& p) { return windowMaxLufs(p, 0.4); }

inline double samplePeak(const Planar& p) {
  double peak = 0;
  for (const auto& c : p.ch)
    for (float s : c) peak = std::max(peak, double(std::fabs(s)));
  return peak;
}

// Peak between samples as well, by 4x windowed-sinc interpolation: what a
// reconstruction filter (or a lossy encoder) can make of the waveform.
inline double truePeak(const Planar& p) {
  const int taps = 16;  // each side
  const double pi = 3.14159265358979323846;
  double peak = samplePeak(p);
  for (const auto& c : p.ch) {
    const long n = long(c.size());
    for (int phase = 1; phase < 4; ++phase) {
      const double frac = phase / 4.0;
      double kernel[2 * taps];
      for (int k = -taps + 1; k <= taps; ++k) {
        double x = k - frac;
        double w = 0.5 + 0.5 * std::cos(pi * x / (taps + 1));
        kernel[k + taps - 1] = std::sin(pi * x) / (pi * x) * w;
      }
      for (long i = 0; i < n; ++i) {
        double acc = 0;
        for (int k = -taps + 1; k <= taps; ++k) {
          long j = i + k;
          if (j >= 0 && j < n) acc += c[std::size_t(j)] * kernel[k + taps - 1];
        }
        peak = std::max(peak, std::fabs(acc));
      }
    }
  }
  return peak;
}

inline double toDb(double amplitude) { return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0; }

}  // namespace qs::audio
