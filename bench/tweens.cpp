// Tween update cost: our TweenManager against tweeny doing the same
// interpolation work, plus the allocations made when starting tweens.
//
// Workload (both libraries): 10,000 tweens stepped at 16 ms per frame, going
// back and forth forever so the set stays live: 4,000 floats, 3,000 Vec3,
// 1,000 colours, and 2,000 floats in 500 four-step chains (our sequences;
// tweeny's multi-point tweens). Ours also carries ids, target keys and a life
// check per tween; tweeny has neither. Each value is written to its own slot,
// as a setter would.

#include <cstdint>  // tweeny needs it on g++ 12
// clang-format off
#if __has_include(<tweeny.h>)
#include <tweeny.h>
#else
#include <tweeny/tweeny.h>  // where Debian's libtweeny-dev puts it
#endif
// clang-format on

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CountingNew.h"
#include "engine/tween/Tween.h"

// Every operator new in the process is counted; the start benchmarks report
// the count made inside their timed loops.
using qs::bench::gAllocations;

namespace {

using namespace qs;

constexpr int kFloats = 4000, kVecs = 3000, kColors = 1000, kChains = 500, kChainSteps = 4;
constexpr int kTweens = kFloats + kVecs + kColors + kChains * kChainSteps;
constexpr float kDt = 0.016f;
constexpr int kDtMs = 16;

float Duration(int i) { return 0.5f + 0.001f * float(i % 997); }  // 0.5 .. 1.5 s, staggered

struct Sinks {
  std::vector<float> f = std::vector<float>(kFloats + kChains);
  std::vector<Vec3> v = std::vector<Vec3>(kVecs);
  std::vector<Color> c = std::vector<Color>(kColors);
};

void BuildOurs(TweenManager& mgr, Sinks& s, std::vector<std::shared_ptr<int>>& lives) {
  mgr.SetCapacity(kTweens + kChains, kChains);
  const char* ids[] = {"PopupMove", "BarWave", "CardFall", "TileGrow"};
  lives.resize(kTweens / 2);
  for (auto& l : lives) l = std::make_shared<int>(0);
  int n = 0;
  auto target = [&](Tween t, const void* key) {
    t.SetId(ids[n % 4]);
    if (n % 2 == 0)
      t.SetTarget(key, lives[(n / 2) % lives.size()]);
    else
      t.SetTarget(key);
    ++n;
    return t;
  };
  for (int i = 0; i < kFloats; ++i) {
    float* p = &s.f[i];
    target(mgr.To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, Duration(i)), p)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < kVecs; ++i) {
    Vec3* p = &s.v[i];
    target(mgr.To([p] { return *p; }, [p](Vec3 x) { *p = x; }, Vec3{1, 2, 3}, Duration(i)), p)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < kColors; ++i) {
    Color* p = &s.c[i];
    target(mgr.To([p] { return *p; }, [p](Color x) { *p = x; }, Color{0, 0.5f, 1, 0}, Duration(i)), p)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < kChains; ++i) {
    float* p = &s.f[kFloats + i];
    Sequence q = mgr.NewSequence();
    for (int k = 0; k < kChainSteps; ++k)
      q.Append(
          mgr.To([p] { return *p; }, [p](float x) { *p = x; }, float(k + 1), Duration(i + k) / kChainSteps));
    target(q, p).SetLoops(-1, LoopType::Yoyo);
  }
}

void BM_TweenUpdate_Ours(benchmark::State& state) {
  TweenManager mgr;
  Sinks sinks;
  std::vector<std::shared_ptr<int>> lives;
  BuildOurs(mgr, sinks, lives);
  mgr.Update(kDt, kDt);  // first step reads the start values
  for (auto _ : state) {
    mgr.Update(kDt, kDt);
    benchmark::DoNotOptimize(sinks.f.data());
    benchmark::ClobberMemory();
  }
  if (mgr.ActiveCount() != kFloats + kVecs + kColors + kChains) state.SkipWithError("tweens ended");
  state.counters["tweens"] = kTweens;
  state.counters["ns_per_tween_step"] = benchmark::Counter(
      kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate_Ours)->Unit(benchmark::kMicrosecond);

// tweeny: tweens hold their own values; yoyo is emulated by flipping the
// direction at either end, and every value is copied to its sink.
template <class Tw>
void Bounce(Tw& t) {
  const float p = t.progress();
  if (p >= 1.0f)
    t.backward();
  else if (p <= 0.0f)
    t.forward();
}

void BM_TweenUpdate_Tweeny(benchmark::State& state) {
  Sinks sinks;
  auto ms = [](float s) { return static_cast<uint32_t>(s * 1000.0f); };
  std::vector<tweeny::tween<float>> floats;
  std::vector<tweeny::tween<float, float, float>> vecs;
  std::vector<tweeny::tween<float, float, float, float>> colors;
  std::vector<tweeny::tween<float>> chains;
  floats.reserve(kFloats);
  for (int i = 0; i < kFloats; ++i)
    floats.push_back(tweeny::from(0.0f).to(1.0f).during(ms(Duration(i))).via(tweeny::easing::quadraticOut));
  for (int i = 0; i < kVecs; ++i)
    vecs.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                       .to(1.0f, 2.0f, 3.0f)
                       .during(ms(Duration(i)))
                       .via(tweeny::easing::quadraticOut));
  for (int i = 0; i < kColors; ++i)
    colors.push_back(tweeny::from(1.0f, 1.0f, 1.0f, 1.0f)
                         .to(0.0f, 0.5f, 1.0f, 0.0f)
                         .during(ms(Duration(i)))
                         .via(tweeny::easing::quadraticOut));
  for (int i = 0; i < kChains; ++i) {
    auto t = tweeny::from(0.0f);
    for (int k = 0; k < kChainSteps; ++k)
      t.to(float(k + 1)).during(ms(Duration(i + k) / kChainSteps)).via(tweeny::easing::quadraticOut);
    chains.push_back(t);
  }
  for (auto _ : state) {
    for (int i = 0; i < kFloats; ++i) {
      sinks.f[i] = floats[i].step(kDtMs);
      Bounce(floats[i]);
    }
    for (int i = 0; i < kVecs; ++i) {
      const auto& v = vecs[i].step(kDtMs);
      sinks.v[i] = Vec3{v[0], v[1], v[2]};
      Bounce(vecs[i]);
    }
    for (int i = 0; i < kColors; ++i) {
      const auto& v = colors[i].step(kDtMs);
      sinks.c[i] = Color{v[0], v[1], v[2], v[3]};
      Bounce(colors[i]);
    }
    for (int i = 0; i < kChains; ++i) {
      sinks.f[kFloats + i] = chains[i].step(kDtMs);
      Bounce(chains[i]);
    }
    benchmark::DoNotOptimize(sinks.f.data());
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = kTweens;
  state.counters["ns_per_tween_step"] = benchmark::Counter(
      kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate_Tweeny)->Unit(benchmark::kMicrosecond);

// ---- Starting tweens ----------------------------------------------------------------
// Steady state: the pool is warm; every iteration starts a batch (with an id,
// a target and a life, like the game's tweens), steps it once, and kills it.

constexpr int kBatch = 1000;

void BM_TweenStart_Ours(benchmark::State& state) {
  TweenManager mgr;
  mgr.SetCapacity(kBatch, 0);
  std::vector<float> sink(kBatch);
  auto life = std::make_shared<int>(0);
  auto batch = [&] {
    for (int i = 0; i < kBatch; ++i) {
      float* p = &sink[i];
      mgr.To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.5f)
          .SetEase(Ease::OutBack)
          .SetId("PopupMove")
          .SetTarget(p, life)
          .OnComplete([p] { *p = 0; });
    }
    mgr.Update(kDt, kDt);
    mgr.KillAll();
  };
  batch();  // warm: ids interned, pool and lists at size
  const uint64_t before = gAllocations;
  for (auto _ : state) batch();
  const double starts = double(state.iterations()) * kBatch;
  state.counters["allocs_per_start"] = double(gAllocations - before) / starts;
  state.counters["ns_per_start"] =
      benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStart_Ours)->Unit(benchmark::kMicrosecond);

void BM_SequenceStart_Ours(benchmark::State& state) {
  TweenManager mgr;
  mgr.SetCapacity(kBatch * 4, kBatch);
  std::vector<Vec3> sink(kBatch);
  auto batch = [&] {
    for (int i = 0; i < kBatch; ++i) {
      Vec3* p = &sink[i];
      mgr.NewSequence()
          .Append(mgr.To([p] { return *p; }, [p](Vec3 x) { *p = x; }, Vec3{1, 1, 1}, 0.2f))
          .Join(mgr.To([p] { return p->x; }, [p](float x) { p->x = x; }, 2.0f, 0.3f))
          .AppendInterval(0.1f)
          .AppendCallback([p] { p->z = 0; })
          .SetId("PopupMove");
    }
    mgr.Update(kDt, kDt);
    mgr.KillAll();
  };
  batch();
  const uint64_t before = gAllocations;
  for (auto _ : state) batch();
  state.counters["allocs_per_sequence"] =
      double(gAllocations - before) / (double(state.iterations()) * kBatch);
}
BENCHMARK(BM_SequenceStart_Ours)->Unit(benchmark::kMicrosecond);

void BM_TweenStart_Tweeny(benchmark::State& state) {
  std::vector<tweeny::tween<float>> live;
  live.reserve(kBatch);
  const uint64_t before = gAllocations;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      live.push_back(tweeny::from(0.0f).to(1.0f).during(500).via(tweeny::easing::backOut));
    for (auto& t : live) benchmark::DoNotOptimize(t.step(kDtMs));
    live.clear();
  }
  state.counters["allocs_per_start"] = double(gAllocations - before) / (double(state.iterations()) * kBatch);
}
BENCHMARK(BM_TweenStart_Tweeny)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
