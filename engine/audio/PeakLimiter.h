#pragma once
// A look-ahead peak limiter for the master output. Effects stack on each
// other and on the music (a commit that crosses one letter and wears out
// another starts three effects in one frame), and a plain sum goes past full
// scale; this keeps every output sample within the ceiling without clipping.
//
// How: each frame's wanted gain (ceiling / peak, at most 1) drops at once and
// recovers over the release time; the gain is the smallest wanted gain over
// the look-ahead window, smoothed by a moving average of the same length, and
// applied to the sound delayed by that window. The average of values that are
// all at or under a peak's wanted gain is at or under it too, so a peak is
// always turned down enough, while the gain glides into it instead of
// stepping. Plain C++: the SDL mixer runs it on the audio thread, the tests
// run it on recorded sequences.

#include <vector>

namespace qs {

class PeakLimiter {
 public:
  struct Settings {
    int sampleRate = 44100;
    int channels = 2;
    float ceilingDb = -1.0f;           // dBFS no output sample exceeds
    float lookaheadSeconds = 0.0015f;  // how early the gain starts to fall before a peak
    float releaseSeconds = 0.08f;      // how long the gain takes to come back (to 1/e of the way)
  };

  PeakLimiter();  // the default Settings
  explicit PeakLimiter(const Settings& settings);

  // Limits `frames` interleaved frames in place; the output lags the input by Latency() frames.
  void Process(float* samples, int frames);
  int Latency() const { return window_ - 1; }
  float Ceiling() const { return ceiling_; }
  // The deepest gain reduction so far, in dB (0 when it never had to act).
  float DeepestReductionDb() const;

 private:
  int channels_;
  int window_;
  float ceiling_;
  float release_;  // per-frame factor of the remaining recovery
  float envelope_ = 1;
  float deepest_ = 1;
  std::vector<float> delay_;  // window_ frames of input
  // The minimum of the last window_ envelope values: a queue of candidates
  // (value and frame), rising from front to back, in a ring of window_ slots.
  struct Candidate {
    float value;
    long long frame;
  };
  std::vector<Candidate> queue_;
  int front_ = 0, count_ = 0;
  std::vector<float> held_;  // window_ minima, for the average
  double heldSum_;
  int pos_ = 0;
  long long frame_ = 0;
};

}  // namespace qs
