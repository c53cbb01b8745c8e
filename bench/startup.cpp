// Cold start: from spawning the game to its first presented frame on the
// showcase scene. The game logs one line when its first frame is on screen;
// the clock stops when that line arrives. Start-up goal: 250 ms.
//
// bench_startup runs the executable next to it (../app/quillsong from the
// bench folder). The window variant needs a display (an Xvfb server will do).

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

Start RunOnce(const std::vector<std::string>& args) {
  const std::string game = GamePath().string();
  std::vector<std::string> argv = {game};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--assets");
  argv.push_back(QS_ASSETS_DIR);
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
        const size_t close = text.rfind(") ", text.find(" ms after", at));
        result.platformMs = std::atof(text.c_str() + close + 2);
      }
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  double platformMs = 0;
  for (auto _ : state) {
    const Start s = RunOnce(args);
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

}  // namespace

BENCHMARK_MAIN();
