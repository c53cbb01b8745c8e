// CPU cost of whole frames of the endless scene, headless, while the
// autoplayer plays (words committed, letters removed, popups and discs in
// flight, cards dealt), and of the busiest frames within that run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>


#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using namespace qs;

// This thread's CPU time in microseconds: what the frame costs, whatever else the machine does.
double CpuMicros() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void BM_EndlessFrame_Autoplay(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  app::HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 5, "quillsong-bench");
  World& world = game.world;
  app::Autoplay player(app::MakeScriptHooks(&game.platform), 5);
  for (int i = 0; i < 120; ++i) {
    player.BeforeFrame(world);
    world.Step(1.0f / 60);
  }
  double worst = 0;
  // The game's frames are timed on their own (the autoplayer's search is
  // not the game's cost): the mean and the worst frame, which includes any
  // scene reload after a lost run.
  double total = 0, worstPlay = 0;
  long frames = 0;
  for (auto _ : state) {
    player.BeforeFrame(world);
    const int scene = world.ActiveSceneHandle();
    const double t0 = CpuMicros();
    world.Step(1.0f / 60);
    const double us = CpuMicros() - t0;
    total += us;
    ++frames;
    worst = std::max(worst, us);
    // The busiest frame of play (commits with removals, popups and discs in
    // flight); a frame that reloads the scene after a lost run is not play.
    if (world.ActiveSceneHandle() == scene) worstPlay = std::max(worstPlay, us);
  }
  state.counters["mean_frame_us"] = frames ? total / double(frames) : 0;
  state.counters["worst_play_frame_us"] = worstPlay;
  state.counters["worst_frame_us"] = worst;
  state.counters["moves"] = player.MovesMade();
}
BENCHMARK(BM_EndlessFrame_Autoplay)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
