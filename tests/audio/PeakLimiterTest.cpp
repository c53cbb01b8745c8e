// The master limiter on made-up signals: the ceiling holds for any input,
// the gain glides into a peak instead of stepping, and it comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/PeakLimiter.h"

namespace qs {
namespace {

constexpr int kRate = 44100;

// `seconds` of a stereo sine at `amplitude`, 440 Hz.
std::vector<float> sine(float amplitude, double seconds) {
  std::vector<float> s(std::size_t(seconds * kRate) * 2);
  for (std::size_t i = 0; i < s.size() / 2; ++i)
    s[2 * i] = s[2 * i + 1] = amplitude * float(std::sin(2 * 3.14159265358979 * 440.0 * double(i) / kRate));
  return s;
}

TEST(PeakLimiter, NoSampleEverPassesTheCeiling) {
  const float amplitudes[] = {0.95f, 1.5f, 4.0f, 30.0f};
  for (float a : amplitudes) {
    SCOPED_TRACE("amplitude " + std::to_string(a));
    PeakLimiter limiter;
    std::vector<float> s = sine(0.1f, 0.2);
    const std::vector<float> loud = sine(a, 0.3);
    s.insert(s.end(), loud.begin(), loud.end());
    // Odd buffer sizes: the window's state must carry across buffers.
    for (std::size_t at = 0; at < s.size(); at += 2 * 333)
      limiter.Process(s.data() + at, int(std::min<std::size_t>(333, (s.size() - at) / 2)));
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, limiter.Ceiling());
    EXPECT_GT(peak, limiter.Ceiling() * 0.9f) << "turned down far more than needed";
  }
}

// A sudden loud click after silence: the gain falls over the look-ahead
// window before it, never in one step (which would itself click).
TEST(PeakLimiter, TheGainGlidesIntoASuddenPeak) {
  PeakLimiter limiter;
  std::vector<float> s(2 * 21000, 0.5f);  // a steady level, under the ceiling; half a second after the click
  for (std::size_t i = 2 * 1000; i < 2 * 1010; ++i) s[i] = 4.0f;
  const std::vector<float> in = s;
  limiter.Process(s.data(), int(s.size() / 2));
  const std::size_t lag = std::size_t(limiter.Latency());
  float largestStep = 0, lowest = 1;
  for (std::size_t f = lag + 1; f < in.size() / 2; ++f) {
    if (in[2 * (f - lag)] != 0.5f || in[2 * (f - lag - 1)] != 0.5f) continue;  // gains of the steady part
    const float g = s[2 * f] / 0.5f, before = s[2 * (f - 1)] / 0.5f;
    largestStep = std::max(largestStep, std::fabs(g - before));
    lowest = std::min(lowest, g);
  }
  EXPECT_LT(lowest, 0.5f) << "the level before the click was not turned down ahead of it";
  EXPECT_LT(largestStep, 0.05f) << "the gain stepped";
  EXPECT_NEAR(s.back() / 0.5f, 1.0f, 0.05f) << "the gain did not come back after the release";
}

}  // namespace
}  // namespace qs
