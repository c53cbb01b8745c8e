// The heap over a long headless session: the endless scene played by the
// autoplayer for 30 minutes of game time at 60 frames a second, runs
// restarted as they end the way a player presses play again. Live heap bytes
// are read after the first minute (when pools, caches and logs have reached
// their working size) and at the end; what comes between is growth that a
// player's phone would carry for as long as the game stays open.
//
// Two views of the same heap: live bytes counted here (every malloc, calloc,
// realloc and free of the process, each block by malloc_usable_size), and
// malloc's own account (mallinfo2: bytes in use in every arena plus blocks
// mapped on their own), which also holds freed blocks that malloc keeps in
// its per-thread caches, so it moves by some tens of kilobytes with no change
// in what the game holds.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Log.h"

namespace {

std::atomic<int64_t> gLiveBytes{0};

void Count(void* p, int sign) {
  if (p) gLiveBytes.fetch_add(sign * int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
}

}  // namespace

// Every allocation of the process goes through these (operator new calls
// malloc; C libraries call it directly); glibc's own functions do the work.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Count(p, 1);
  return p;
}
void* calloc(size_t n, size_t size) {
  void* p = __libc_calloc(n, size);
  Count(p, 1);
  return p;
}
void* realloc(void* old, size_t n) {
  const int64_t before = old ? int64_t(malloc_usable_size(old)) : 0;
  void* p = __libc_realloc(old, n);
  if (p || n == 0) gLiveBytes.fetch_sub(before, std::memory_order_relaxed);
  Count(p, 1);
  return p;
}
void free(void* p) {
  Count(p, -1);
  __libc_free(p);
}
void* memalign(size_t alignment, size_t n) {
  void* p = __libc_memalign(alignment, n);
  Count(p, 1);
  return p;
}
void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, size_t alignment, size_t n) {
  void* p = memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(size_t n) {
  void* p = __libc_valloc(n);
  Count(p, 1);
  return p;
}
void* pvalloc(size_t n) {
  void* p = __libc_pvalloc(n);
  Count(p, 1);
  return p;
}
}

namespace {

int64_t MallocInUse() {
  const struct mallinfo2 m = mallinfo2();
  return int64_t(m.uordblks + m.hblkhd);
}

constexpr int kFramesPerMinute = 60 * 60;

void BM_Heap30Minutes(benchmark::State& state) {
  qs::Log::SetConsoleEnabled(false);
  // QS_HEAP_TRACE=1 prints both figures after every minute, to see when growth happens.
  const bool trace = std::getenv("QS_HEAP_TRACE") != nullptr;
  const int minutes = int(state.range(0));
  for (auto _ : state) {
    qs::app::HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 7,
                               "quillsong-bench-heap-" + std::to_string(::getpid()));
    if (!game.Loaded()) {
      state.SkipWithError("the endless scene did not load");
      return;
    }
    qs::app::Autoplay player(qs::app::MakeScriptHooks(&game.platform), 7);
    // The heap depends on what is on the screen (a grown board holds more),
    // so besides the minute marks it is also read at the same point of every
    // run: two seconds after a new run has begun.
    int64_t malloc1 = 0, live1 = 0, restartFirst = -1, restartLast = -1, liveRestartFirst = -1,
            liveRestartLast = -1;
    int restartsSeen = 0, sampleAt = -1;
    const int frames = minutes * kFramesPerMinute;
    for (int f = 1; f <= frames; ++f) {
      player.BeforeFrame(game.world);
      game.Step();
      if (player.Restarts() != restartsSeen) {
        restartsSeen = player.Restarts();
        sampleAt = f + 120;
      }
      if (f == sampleAt && f > kFramesPerMinute) {
        if (restartFirst < 0) {
          restartFirst = MallocInUse();
          liveRestartFirst = gLiveBytes.load();
        }
        restartLast = MallocInUse();
        liveRestartLast = gLiveBytes.load();
      }
      if (f % kFramesPerMinute) continue;
      const int64_t m = MallocInUse(), c = gLiveBytes.load();
      if (f == kFramesPerMinute) {
        malloc1 = m;
        live1 = c;
      }
      if (trace)
        std::fprintf(stderr,
                     "minute %2d: live %lld, malloc in use %lld; at the last run's start: live %lld\n",
                     f / kFramesPerMinute, (long long)c, (long long)m, (long long)liveRestartLast);
    }
    const int64_t mallocEnd = MallocInUse(), liveEnd = gLiveBytes.load();
    state.counters["mallinfo_1min_bytes"] = double(malloc1);
    state.counters["mallinfo_end_bytes"] = double(mallocEnd);
    state.counters["mallinfo_growth_bytes"] = double(mallocEnd - malloc1);
    state.counters["live_heap_1min_bytes"] = double(live1);
    state.counters["live_heap_end_bytes"] = double(liveEnd);
    state.counters["live_heap_growth_bytes"] = double(liveEnd - live1);
    state.counters["run_start_mallinfo_growth_bytes"] = double(restartLast - restartFirst);
    state.counters["run_start_live_heap_growth_bytes"] = double(liveRestartLast - liveRestartFirst);
    state.counters["moves"] = player.MovesMade();
    state.counters["restarts"] = player.Restarts();
  }
}
BENCHMARK(BM_Heap30Minutes)->Arg(30)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
