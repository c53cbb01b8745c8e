// The master limiter's cost on the audio thread: one device buffer (1024
// stereo frames, 23 ms of sound) of loud material that keeps it working.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/PeakLimiter.h"

namespace {

void BM_LimiterOneBuffer(benchmark::State& state) {
  qs::PeakLimiter limiter;
  std::vector<float> source(2 * 1024);
  for (std::size_t i = 0; i < source.size() / 2; ++i)
    source[2 * i] = source[2 * i + 1] = 1.6f * float(std::sin(0.05 * double(i)));
  std::vector<float> buffer(source.size());
  for (auto _ : state) {
    buffer = source;
    limiter.Process(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_LimiterOneBuffer);

}  // namespace

BENCHMARK_MAIN();
