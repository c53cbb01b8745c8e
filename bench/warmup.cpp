// The first real animation after start-up, with and without the warm-up.
// Each iteration opens the endless scene afresh (a new world: new tween
// pools), lets the cards settle, picks the bottom card and draws its word;
// the clock runs only over the frame that releases the stroke (the commit:
// letters, the placed wave, the point popups) and the frame after it (their
// first step). With the warm-up, the game's start-up hook makes it as the
// game does, and it has run long before the player's first move.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/startup/RuntimeWarmup.h"

namespace {

using namespace qs;

double CpuMicros() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// One fresh game up to the player's first commit; the CPU microseconds of
// the commit frame and the next one, or a negative value when the move failed.
double FirstCommitMicros(bool warm) {
  app::HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 5,
                         "quillsong-bench-warmup-" + std::to_string(::getpid()));
  World& w = game.world;
  // The hook runs after a scene load; this game has loaded its scene already.
  if (warm) game::RuntimeWarmup::EnsureInstance(w);
  app::ScriptHooks hooks = app::MakeScriptHooks(&game.platform);
  for (int i = 0; i < 150; ++i) game.Step();
  auto card = hooks.cardToScreen(w, 0);
  if (!card) return -1;
  w.input().InjectPointerMove(*card);
  w.input().InjectPointerDown(*card);
  game.Step();
  w.input().InjectPointerUp(*card);
  game.Step();
  game::GameManager* gm = game::GameManager::Instance();
  if (!gm || !gm->CurrentWord()) return -1;
  const size_t n = gm->CurrentWord()->size();
  std::vector<Cell> path;
  for (int y = 1; y <= 4 && path.size() < n; ++y)
    for (int i = 0; i < 4 && path.size() < n; ++i) path.push_back({y % 2 ? 1 + i : 4 - i, y});
  for (size_t i = 0; i < path.size(); ++i) {
    const Vec2 p = *hooks.cellToScreen(w, path[i]);
    w.input().InjectPointerMove(p);
    if (i == 0) w.input().InjectPointerDown(p);
    game.Step();
  }
  w.input().InjectPointerUp(w.input().PointerPosition());
  const double t0 = CpuMicros();
  game.Step();
  game.Step();
  const double us = CpuMicros() - t0;
  return gm->CurrentWord() ? -1 : us;
}

void BM_FirstAnimation(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const bool warm = state.range(0) != 0;
  std::vector<double> samples;
  for (auto _ : state) {
    const double us = FirstCommitMicros(warm);
    if (us < 0) {
      state.SkipWithError("the first move did not place its word");
      return;
    }
    state.SetIterationTime(us / 1e6);
    samples.push_back(us);
  }
  std::sort(samples.begin(), samples.end());
  state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
  state.counters["worst_us"] = samples.empty() ? 0 : samples.back();
}
BENCHMARK(BM_FirstAnimation)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("warmup")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
