#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/demo/DemoComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/backend/null/NullPlatform.h"
#if defined(QS_HAVE_SDL) && __has_include("engine/backend/sdl/SdlPlatform.h")
#include "engine/backend/sdl/SdlPlatform.h"
#define QS_USE_SDL 1
#endif

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::app {

namespace {

std::unique_ptr<Platform> MakePlatform(const Options& o, const std::string& assetsDir) {
#ifdef QS_USE_SDL
  // Headless runs only need SDL when they must produce pixels.
  if (!o.headless || !o.screenshot.empty()) {
    SdlPlatformOptions so;
    so.width = o.windowWidth;
    so.height = o.windowHeight;
    so.headless = o.headless;
    so.assetsDir = assetsDir;
    if (auto p = CreateSdlPlatform(so)) return p;
    if (!o.headless) Log::Warning("No window could be opened; running headless.");
  }
#else
  (void)assetsDir;
  if (!o.headless) Log::Warning("This build has no window backend; running headless.");
#endif
  return std::make_unique<NullPlatform>(Vec2{float(o.windowWidth), float(o.windowHeight)});
}

}  // namespace

int Run(const Options& o, const char* argv0) {
  DataPaths paths;
  paths.data = o.dataDir.empty() ? DataPaths::DefaultDataFolder() : std::filesystem::path(o.dataDir);
  paths.assets = o.assetsDir.empty()
                     ? DataPaths::DefaultAssetsFolder(DataPaths::ExecutableFolder(argv0), QS_DEFAULT_ASSETS_DIR)
                     : std::filesystem::path(o.assetsDir);
  SetCurrentDataPaths(paths);

  if (o.seed)
    SharedRandom().Seed(*o.seed);
  Log::Info("Seed " + std::to_string(SharedRandom().MasterSeed()));

  RegisterEngineComponents();
  demo::RegisterDemoComponents();
  game::RegisterGameComponents();

  World world;
  world.assetsDir = paths.assets.string();
  // Headless runs are deterministic: a fixed step unless one is given.
  const float fixedDt = o.fixedDt > 0 ? o.fixedDt : (o.headless ? 1.0f / 60.0f : 0.0f);
  world.time().SetFixedStep(fixedDt);
  if (!world.LoadBuildList(world.assetsDir)) return 1;

  std::unique_ptr<Platform> platform = MakePlatform(o, world.assetsDir);
  world.SetPlatform(platform.get());
  world.SetScreenSize(platform->DrawableSize());

  std::string scene = o.scene;
  if (scene.empty()) {
    if (world.BuildList().empty()) {
      Log::Error("The scene build list is empty.");
      return 1;
    }
    scene = world.BuildList().front().name;
  }
  if (!world.LoadScene(scene)) return 2;

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frame = 0;
  const bool realTime = fixedDt <= 0;
  while (!world.QuitRequested()) {
    if (o.frames && frame >= *o.frames) break;
    if (o.seconds && world.time().UnscaledTime() >= double(*o.seconds) - 1e-6) break;
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(dt);
    ++frame;
    if (realTime && !o.headless) {
      // The backend's vsync usually paces us; this caps the rate when it does not.
      const int fps = world.time().TargetFrameRate() > 0 ? world.time().TargetFrameRate() : 60;
      const auto budget = std::chrono::duration<double>(1.0 / fps);
      const auto spent = Clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  if (!o.screenshot.empty() && !platform->SaveScreenshot(o.screenshot)) {
    Log::Error("Could not write the screenshot " + o.screenshot);
    return 1;
  }
  // A window closed by the player has already sent the quit notification.
  if (!world.QuitRequested()) world.SendApplicationQuit();
  return 0;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  if (auto err = Parse(args, o)) {
    std::fprintf(stderr, "quillsong: %s\n%s", err->c_str(), Usage().c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  return Run(o, argc > 0 ? argv[0] : "quillsong");
}

}  // namespace qs::app
