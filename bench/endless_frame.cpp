// Whole frames of the endless scene, headless, while the autoplayer plays
// (words committed, letters removed, popups and discs in flight, cards
// dealt, level-ups): each frame's wall and CPU time, the frames that saved
// the settings file on their own, the heap allocations of steady frames (no
// object created or destroyed), and the cost of a large board against a
// small one.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "CountingNew.h"
#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "game/board/GameManager.h"
#include "game/save/SaveData.h"

// Every operator new in the process is counted (CountingNew.h).
using qs::bench::gAllocations;

namespace {

using namespace qs;

// QS_BENCH_ALLOC_TRACE=1 in the environment prints the call stack of every
// allocation made in a steady frame (to stderr), to find what still
// allocates; bench/resolve_alloc_trace.py turns the offsets into functions
// and lines.
bool TraceSteadyAllocations() {
  static const bool on = [] {
    const char* v = std::getenv("QS_BENCH_ALLOC_TRACE");
    if (!v || !*v || std::string_view(v) == "0") return false;
    void* warm[1];
    backtrace(warm, 1);  // the unwinder loads itself now, outside any frame
    return true;
  }();
  return on;
}

// This thread's CPU time in microseconds: what the frame costs on this
// thread, whatever else the machine does (it misses time spent waiting on
// the disk, which the wall clock sees).
double CpuMicros() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}
double WallMicros() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct FrameStats {
  double cpuTotal = 0, wallTotal = 0, worstPlayCpu = 0, worstPlayWall = 0, worstCpu = 0, worstWall = 0;
  double saveWorstWall = 0, saveWorstCpu = 0, saveWallTotal = 0, saveCpuTotal = 0;
  long frames = 0, saveFrames = 0, steadyFrames = 0, steadyAllocs = 0, steadyWorstAllocs = 0;
  long steadyAllocFrames = 0, playFrames = 0, playAllocs = 0;
  long reloadFrames = 0;
  double reloadCpuTotal = 0, reloadWorstCpu = 0;

  void Report(benchmark::State& state) const {
    auto mean = [](double total, long n) { return n ? total / double(n) : 0.0; };
    state.counters["mean_frame_cpu_us"] = mean(cpuTotal, frames);
    state.counters["mean_frame_wall_us"] = mean(wallTotal, frames);
    state.counters["worst_play_frame_cpu_us"] = worstPlayCpu;
    state.counters["worst_play_frame_wall_us"] = worstPlayWall;
    state.counters["worst_frame_cpu_us"] = worstCpu;
    state.counters["worst_frame_wall_us"] = worstWall;
    state.counters["save_frames"] = double(saveFrames);
    state.counters["save_frame_mean_wall_us"] = mean(saveWallTotal, saveFrames);
    state.counters["save_frame_mean_cpu_us"] = mean(saveCpuTotal, saveFrames);
    state.counters["save_frame_worst_wall_us"] = saveWorstWall;
    state.counters["save_frame_worst_cpu_us"] = saveWorstCpu;
    state.counters["steady_frames"] = double(steadyFrames);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0;
    state.counters["steady_frames_allocating"] = double(steadyAllocFrames);
    state.counters["steady_worst_allocs"] = double(steadyWorstAllocs);
    // Every play frame, objects made and freed included (the reloads after
    // lost runs are not play).
    state.counters["play_allocs_per_frame"] = playFrames ? double(playAllocs) / double(playFrames) : 0;
    // The frames that loaded the scene again after a lost run (load and first build).
    state.counters["reload_frames"] = double(reloadFrames);
    state.counters["reload_frame_mean_cpu_us"] = mean(reloadCpuTotal, reloadFrames);
    state.counters["reload_frame_worst_cpu_us"] = reloadWorstCpu;
  }
};

// Plays `state.iterations()` timed frames; `game` has already had its warm-up.
// Without a player no move is made and no input comes.
void PlayTimedFrames(benchmark::State& state, app::HeadlessGame& game, app::Autoplay* player) {
  World& world = game.world;
  FrameStats s;
  const bool trace = TraceSteadyAllocations();
  for (auto _ : state) {
    if (player) player->BeforeFrame(world);
    const int scene = world.ActiveSceneHandle();
    const uint64_t lifecycle = world.LifecycleEvents();
    // A save frame is one that called Save(): the file itself is written
    // later, on the settings writer's thread.
    const uint64_t saves = Settings().SaveRequests();
    const uint64_t allocs0 = gAllocations;
    const double w0 = WallMicros(), c0 = CpuMicros();
    qs::bench::gTraceCount = 0;
    qs::bench::gTracing = trace;
    world.Step(1.0f / 60);
    qs::bench::gTracing = false;
    const double cpu = CpuMicros() - c0, wall = WallMicros() - w0;
    const long allocs = long(gAllocations - allocs0);
    s.cpuTotal += cpu;
    s.wallTotal += wall;
    ++s.frames;
    s.worstCpu = std::max(s.worstCpu, cpu);
    s.worstWall = std::max(s.worstWall, wall);
    if (Settings().SaveRequests() != saves) {
      ++s.saveFrames;
      s.saveWallTotal += wall;
      s.saveCpuTotal += cpu;
      s.saveWorstWall = std::max(s.saveWorstWall, wall);
      s.saveWorstCpu = std::max(s.saveWorstCpu, cpu);
    }
    // A frame that reloads the scene after a lost run is not play.
    const bool play = world.ActiveSceneHandle() == scene;
    if (!play) {
      ++s.reloadFrames;
      s.reloadCpuTotal += cpu;
      s.reloadWorstCpu = std::max(s.reloadWorstCpu, cpu);
    }
    if (play) {
      ++s.playFrames;
      s.playAllocs += allocs;
      s.worstPlayCpu = std::max(s.worstPlayCpu, cpu);
      s.worstPlayWall = std::max(s.worstPlayWall, wall);
    }
    if (play && world.LifecycleEvents() == lifecycle) {
      ++s.steadyFrames;
      s.steadyAllocs += allocs;
      if (allocs > 0) ++s.steadyAllocFrames;
      if (allocs > 0 && trace) {
        char heading[48];
        std::snprintf(heading, sizeof heading, "steady frame %ld", s.frames);
        qs::bench::PrintTraces(heading);
      }
      s.steadyWorstAllocs = std::max(s.steadyWorstAllocs, allocs);
    }
  }
  s.Report(state);
  if (player) state.counters["moves"] = player->MovesMade();
}

// One data folder per process and case: two benchmarks running side by side
// (farm-bench, or two people on one machine) would otherwise wipe each
// other's save and settings mid-run.
std::string FolderName(const char* what) { return std::string(what) + "-" + std::to_string(::getpid()); }
std::filesystem::path DataFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() / name;
}

void Warm(app::HeadlessGame& game, app::Autoplay& player, int frames) {
  for (int i = 0; i < frames; ++i) {
    player.BeforeFrame(game.world);
    game.world.Step(1.0f / 60);
  }
}

void BM_EndlessFrame_Autoplay(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::string folder = FolderName("quillsong-bench");
  app::HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 5, folder);
  app::Autoplay player(app::MakeScriptHooks(&game.platform), 5);
  Warm(game, player, 120);
  PlayTimedFrames(state, game, &player);
}
BENCHMARK(BM_EndlessFrame_Autoplay)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The smallest box holding every cell.
struct CellBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty while x1 < x0
  int Wide() const { return x1 - x0 + 1; }
  int High() const { return y1 - y0 + 1; }
};
template <class Cells>
CellBox BoxOf(const Cells& cells) {
  CellBox b;
  bool first = true;
  for (const auto& c : cells) {
    if (first) b = {c.x, c.y, c.x, c.y};
    b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
    first = false;
  }
  return b;
}

// Restores the run on a square board of exactly n x n playable cells, the
// scene's own board inside it (centred on it, so n must be at least the
// scene board's side), so the frame's cost can be compared across sizes.
// The counters `board_cells`, `board_wide` and `board_high` say what the
// restored board holds. False (the benchmark skipped with the reason) when
// that could not be done.
bool RestoreSquareBoard(benchmark::State& state, app::HeadlessGame& game, const std::string& folder, int n) {
  // Play until there is a run to save (the first word placed), then pause:
  // the pause writes the run snapshot; widen its board and load it again.
  const std::filesystem::path saveFile = DataFolder(folder) / "save.json";
  {
    app::Autoplay opener(app::MakeScriptHooks(&game.platform), 5);
    for (int i = 0; i < 3000 && opener.MovesMade() == 0; ++i) Warm(game, opener, 1);
  }
  // The run is captured once every tween has settled.
  for (int i = 0; i < 40 && !std::filesystem::exists(saveFile); ++i) {
    for (int f = 0; f < 30; ++f) game.Step();
    game.world.SendApplicationPause(true);
    game.world.SendApplicationPause(false);
  }
  std::ifstream in(saveFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<game::SaveData> save = game::SaveData::FromJsonText(text);
  if (!save) {
    std::string seen = "no run snapshot after a pause; the data folder holds:";
    std::error_code ec;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + string.
    for (auto& e : std::filesystem::directory_iterator(DataFolder(folder), ec)) {
      seen += ' ';
      seen += e.path().filename().string();
    }
    state.SkipWithError(seen.c_str());
    return false;
  }
  const game::GameManager* manager = game::GameManager::Instance();
  if (!manager) {
    state.SkipWithError("no game manager in the scene");
    return false;
  }
  // The scene's own cells are always playable; the square is laid around them.
  std::vector<Cell> own;
  for (const Cell& c : manager->BoardCells())
    if (std::find_if(save->expandedCells.begin(), save->expandedCells.end(),
                     [&](const game::SaveData::Vec2& v) { return v.x == c.x && v.y == c.y; }) ==
        save->expandedCells.end())
      own.push_back(c);
  const CellBox scene = BoxOf(own);
  if (scene.Wide() > n || scene.High() > n) {
    state.SkipWithError("the square is smaller than the scene's own board");
    return false;
  }
  const int x0 = scene.x0 - (n - scene.Wide()) / 2, y0 = scene.y0 - (n - scene.High()) / 2;
  save->expandedCells.clear();
  for (int x = x0; x < x0 + n; ++x)
    for (int y = y0; y < y0 + n; ++y) save->expandedCells.push_back({x, y});
  std::ofstream(saveFile, std::ios::binary | std::ios::trunc) << save->ToJsonText();
  if (!game.world.LoadSceneImmediate("Endless_new")) {
    state.SkipWithError("the scene did not load again");
    return false;
  }
  game.Step();  // the run is restored as the scene starts
  const game::GameManager* restored = game::GameManager::Instance();
  const CellBox box = restored ? BoxOf(restored->BoardCells()) : CellBox{};
  const size_t cells = restored ? restored->BoardCells().size() : 0;
  if (cells != size_t(n) * size_t(n) || box.Wide() != n || box.High() != n) {
    const std::string why = "the restored board is not " + std::to_string(n) + " x " + std::to_string(n) +
                            ": " + std::to_string(cells) + " cells";
    state.SkipWithError(why.c_str());
    return false;
  }
  state.counters["board_cells"] = double(cells);
  state.counters["board_wide"] = double(box.Wide());
  state.counters["board_high"] = double(box.High());
  return true;
}

// Frames of play on the square board.
void BM_EndlessFrame_Board(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::string folder = FolderName("quillsong-bench-board");
  app::HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 5, folder);
  if (!RestoreSquareBoard(state, game, folder, int(state.range(0)))) return;
  app::Autoplay player(app::MakeScriptHooks(&game.platform), 5);
  Warm(game, player, 120);
  PlayTimedFrames(state, game, &player);
  state.counters["drawables"] = double(game.world.ComponentsOfType<Drawable>().size());
  // Play may unlock cells beyond the square (or lose the run and start again
  // on the scene's board); this says what the board held at the end.
  if (const game::GameManager* end = game::GameManager::Instance())
    state.counters["board_cells_at_end"] = double(end->BoardCells().size());
}
BENCHMARK(BM_EndlessFrame_Board)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// Still frames on the square board: the run restored and settled, then
// nothing moves and no input comes. What such a frame costs is what the
// engine spends on a screen that does not change.
void BM_EndlessFrame_Still(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::string folder = FolderName("quillsong-bench-still");
  app::HeadlessGame game(QS_ASSETS_DIR, "Endless_new", 5, folder);
  if (!RestoreSquareBoard(state, game, folder, int(state.range(0)))) return;
  for (int i = 0; i < 600; ++i) game.Step();  // the opening deal and every tween settle
  PlayTimedFrames(state, game, nullptr);
  state.counters["drawables"] = double(game.world.ComponentsOfType<Drawable>().size());
}
BENCHMARK(BM_EndlessFrame_Still)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
