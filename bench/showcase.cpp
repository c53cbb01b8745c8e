// The showcase scene's frames in the engine core: scene update and render
// list building, as the null platform runs them (the SDL drawing itself is
// measured on the whole executable, see bench/README.md). A counting
// allocator reports the peak of the C++ heap while the scene runs.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace {

std::atomic<size_t> g_live{0}, g_peak{0};

void* Counted(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const size_t now = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Uncounted(void* p) {
  if (!p) return;
  g_live.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Counted(n); }
void* operator new[](size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace {

struct Showcase {
  qs::NullPlatform platform{{540, 960}};
  qs::World world;
  Showcase() {
    qs::RegisterEngineComponents();
    world.assetsDir = QS_ASSETS_DIR;
    world.SetPlatform(&platform);
    world.SetScreenSize(platform.DrawableSize());
    world.time().SetFixedStep(1.0f / 60.0f);
    world.LoadBuildList(QS_ASSETS_DIR);
    world.LoadSceneImmediate("Showcase");
  }
};

void BM_ShowcaseFrame(benchmark::State& state) {
  Showcase s;
  for (auto _ : state) s.world.Step(1.0f / 60.0f);
  const qs::RenderList& list = s.platform.LastRenderList();
  state.counters["triangles"] = double(list.TriangleCount());
  state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMicrosecond);

// 600 frames (ten seconds of play) per iteration, with the C++ heap's peak.
void BM_Showcase600Frames(benchmark::State& state) {
  const size_t before = g_live.load();
  g_peak = before;
  {
    Showcase s;
    for (auto _ : state)
      for (int i = 0; i < 600; ++i) s.world.Step(1.0f / 60.0f);
  }
  state.counters["heap_peak_MB"] = double(g_peak.load() - before) / 1e6;
}
BENCHMARK(BM_Showcase600Frames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
