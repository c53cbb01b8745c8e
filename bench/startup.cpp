// Cold start: from spawning the game to its first presented frame on the
// showcase scene. The game logs one line when its first frame is on screen;
// the clock stops when that line arrives. Start-up goal: 250 ms.
//
// bench_startup runs the executable next to it (../app/quillsong from the
// bench folder). The window variant needs a display (an Xvfb server will do).
// The floor cases time the bare SDL program (bench_sdl_first_frame, beside
// this one) the same way, drawing a frame of the same kind or (the Clear
// cases) only clearing it, for the ratio; run with
// --benchmark_enable_random_interleaving=true to take them in turn.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path GamePath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "app" / "quillsong";
}

struct Start {
  double secondsToFirstFrame = -1;  // measured here, from the spawn
  double platformMs = -1;           // as the game reports it, from its platform's start
};

std::filesystem::path FloorPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "bench_sdl_first_frame";
}

Start RunOnce(const std::vector<std::string>& args, bool floor = false) {
  const std::string game = (floor ? FloorPath() : GamePath()).string();
  std::vector<std::string> argv = {game};
  argv.insert(argv.end(), args.begin(), args.end());
  if (!floor) {
    argv.push_back("--assets");
    argv.push_back(QS_ASSETS_DIR);
  }
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  const int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  Start result;
  if (rc != 0) {
    close(fds[0]);
    return result;
  }
  std::string text;
  char buf[4096];
  const std::string marker = "First frame presented";
  while (true) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, size_t(n));
    if (result.secondsToFirstFrame < 0) {
      const size_t at = text.find(marker);
      if (at != std::string::npos && text.find(" ms after", at) != std::string::npos) {
        result.secondsToFirstFrame =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The game: "... (opengl, 540x960) 132 ms after"; the floor: "(131.5 ms after".
        const size_t after = text.find(" ms after", at);
        size_t number = text.find_last_of(" (", after - 1);
        result.platformMs = std::atof(text.c_str() + (number == std::string::npos ? at : number + 1));
      }
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool floor = false) {
  double platformMs = 0;
  for (auto _ : state) {
    const Start s = RunOnce(args, floor);
    if (s.secondsToFirstFrame < 0) {
      state.SkipWithError("the game did not report a first frame (is it built, can SDL start?)");
      return;
    }
    state.SetIterationTime(s.secondsToFirstFrame);
    platformMs += s.platformMs;
  }
  state.counters["platform_ms"] = platformMs / double(state.iterations());
}

// Offscreen: SDL's offscreen video driver with the same OpenGL renderer.
void BM_ColdStartHeadless(benchmark::State& state) {
  Measure(state, {"--headless", "--frames", "1", "--scene", "Showcase", "--screenshot",
                  "/tmp/qs_bench_startup.png"});
}
BENCHMARK(BM_ColdStartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// A real window (and sound device, if any).
void BM_ColdStartWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("needs a display (run under Xvfb)");
    return;
  }
  Measure(state, {"--frames", "1", "--scene", "Showcase"});
}
BENCHMARK(BM_ColdStartWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_FloorHeadless(benchmark::State& state) { Measure(state, {"--headless", "--draw"}, true); }
BENCHMARK(BM_FloorHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_FloorWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("needs a display (run under Xvfb)");
    return;
  }
  Measure(state, {"--draw"}, true);
}
BENCHMARK(BM_FloorWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The lowest floor: the same window and renderer, one cleared frame.
void BM_FloorHeadlessClear(benchmark::State& state) { Measure(state, {"--headless"}, true); }
BENCHMARK(BM_FloorHeadlessClear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_FloorWindowClear(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("needs a display (run under Xvfb)");
    return;
  }
  Measure(state, {}, true);
}
BENCHMARK(BM_FloorWindowClear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
