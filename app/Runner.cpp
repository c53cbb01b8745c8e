#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/PageState.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/demo/DemoComponents.h"
#include "engine/backend/null/NullPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/shim/MainLoop.h"
#include "game/daily/CalendarDate.h"
#include "game/save/SaveManager.h"
#include "game/startup/BuildVersion.h"
#ifdef QS_HAVE_SDL
#include "engine/core/WindowPlatform.h"
#define QS_USE_SDL 1
#endif

namespace qs::game {
void RegisterGameComponents();
void InstallStartupHooks(World& world);
}  // namespace qs::game

namespace qs::app {

namespace {

std::unique_ptr<Platform> MakePlatform(const Options& o, const std::string& assetsDir, bool needsPixels) {
#ifdef QS_USE_SDL
  // Headless runs only need SDL when they must produce pixels.
  if (!o.headless || needsPixels) {
    WindowPlatformOptions so;
    so.width = o.windowWidth;
    so.height = o.windowHeight;
    so.headless = o.headless;
    so.assetsDir = assetsDir;
    if (auto p = CreateWindowPlatform(so)) return p;
    if (!o.headless) Log::Warning("No window could be opened; running headless.");
  }
#else
  (void)assetsDir;
  (void)needsPixels;
  if (!o.headless) Log::Warning("This build has no window backend; running headless.");
#endif
  return std::make_unique<NullPlatform>(Vec2{float(o.windowWidth), float(o.windowHeight)});
}

// --set values are JSON; a bare word counts as text.
nlohmann::json ParseOverrideValue(const std::string& text) {
  nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
  if (v.is_discarded()) v = text;
  return v;
}

// Applies the --set overrides to the first component of each type in the
// scene that was just created, before anything in it awakes.
bool ApplyOverrides(World& world, const std::vector<Options::FieldOverride>& sets, std::string& error) {
  for (const auto& s : sets) {
    Component* target = nullptr;
    for (auto& obj : world.Objects()) {
      if (obj->SceneHandle() != world.ActiveSceneHandle()) continue;
      for (auto& c : obj->Components())
        if (s.component == c->TypeName()) {
          target = c.get();
          break;
        }
      if (target) break;
    }
    if (!target) {
      error = "--set " + s.component + "." + s.field + ": no " + s.component + " in scene '" +
              world.ActiveSceneName() + "'";
      return false;
    }
    nlohmann::json fields = {{s.field, ParseOverrideValue(s.valueText)}};
    if (!SceneLoader::ApplyFields(*target, fields, "--set " + s.component + "." + s.field)) {
      error =
          "--set " + s.component + "." + s.field + "=" + s.valueText + ": unknown field or wrong value type";
      return false;
    }
  }
  return true;
}

// What a run holds while its frames go on, on the heap: in a browser the
// frames are called after Run's own stack is gone (engine/shim/MainLoop.h).
// Members end in the reverse order: the script and autoplay before the
// platform, the platform before the world.
// Once the scene runs, every way out of Run (the end of the frames, a
// script or --set error, a failed dump or screenshot, a quit signal) sends
// the quit notification once, as closing the window does, so an undecided
// run is written to the save file whatever the exit.
class QuitOnExit {
 public:
  explicit QuitOnExit(World& world) : world_(world) {}
  ~QuitOnExit() {
    if (armed_ && !world_.QuitRequested()) world_.SendApplicationQuit();
  }
  QuitOnExit(const QuitOnExit&) = delete;
  QuitOnExit& operator=(const QuitOnExit&) = delete;
  void Arm() { armed_ = true; }

 private:
  World& world_;
  bool armed_ = false;
};

struct Session {
  explicit Session(const Options& options) : o(options) {}
  const Options o;
  World world;
  std::vector<Options::FieldOverride> sets;
  std::string overrideError;
  std::unique_ptr<Platform> platform;
  std::optional<ScriptRunner> script;
  std::optional<Autoplay> autoplay;
  int failed = 0;                // the exit status when the frames stop on an error
  int quitSignal = 0;            // the signal that ended the frames, 0 for none
  QuitOnExit quitOnExit{world};  // last, so it runs first: the platform is still there
};

}  // namespace

int Run(const Options& options, const char* argv0) {
  // First, so every log and bug report starts with the build it came from.
  Log::Info("Quillsong " + std::string(game::BuildVersion()));
  // Gone after the session: its quit notification may still write a move.
  struct DropObserver {
    ~DropObserver() { game::SaveManager::CaptureObserver() = nullptr; }
  } dropObserver;
  auto session = std::make_unique<Session>(options);
  const Options& o = session->o;
  DataPaths paths;
  paths.data = o.dataDir.empty() ? DataPaths::DefaultDataFolder() : std::filesystem::path(o.dataDir);
  paths.assets = o.assetsDir.empty() ? DataPaths::DefaultAssetsFolder(DataPaths::ExecutableFolder(argv0),
                                                                      QS_DEFAULT_ASSETS_DIR)
                                     : std::filesystem::path(o.assetsDir);
  SetCurrentDataPaths(paths);
  ReloadSettings();  // the settings of this data folder, read now as at any start

  QuitSignals::Install();
  if (o.seed) SharedRandom().Seed(*o.seed);
  game::SetTodayForRun(o.date.empty() ? std::nullopt : game::CalendarDate::Parse(o.date));
  Log::Info("Seed " + std::to_string(SharedRandom().MasterSeed()));
  Log::Info("Assets " + paths.assets.string());

  RegisterEngineComponents();
  demo::RegisterDemoComponents();
  game::RegisterGameComponents();

  World& world = session->world;
  world.assetsDir = paths.assets.string();
  // Headless runs are deterministic: a fixed step unless one is given.
  const float fixedDt = o.fixedDt > 0 ? o.fixedDt : (o.headless ? 1.0f / 60.0f : 0.0f);
  world.time().SetFixedStep(fixedDt);
  if (!world.LoadBuildList(world.assetsDir)) return 1;

  std::optional<Script> parsedScript;
  if (!o.script.empty()) {
    ReadResult text = Files::ReadAllText(o.script);
    if (!text.Ok()) {
      std::fprintf(stderr, "quillsong: %s\n", text.status.message.c_str());
      return 2;
    }
    std::string error;
    std::optional<Script> parsed = ParseScript(text.text, error);
    if (!parsed) {
      std::fprintf(stderr, "quillsong: %s: %s\n", o.script.c_str(), error.c_str());
      return 2;
    }
    parsedScript = std::move(parsed);
  }

  std::vector<Options::FieldOverride>& sets = session->sets;
  sets = o.sets;
  if (!o.words.empty()) {
    // A path on the command line means what it means in the shell: relative
    // to the working folder, not to the assets.
    std::error_code ec;
    std::filesystem::path words = std::filesystem::absolute(o.words, ec);
    if (ec) words = o.words;
    sets.insert(sets.begin(), {"LetterPicker", "dictionaryFile", nlohmann::json(words.string()).dump()});
  }
  std::string& overrideError = session->overrideError;
  if (!sets.empty()) {
    world.beforeSceneAwake = [&sets, &overrideError](World& w) {
      if (overrideError.empty()) ApplyOverrides(w, sets, overrideError);
    };
  }

  bool needsPixels = !o.screenshot.empty();
  if (parsedScript)
    for (const ScriptCommand& c : parsedScript->commands)
      needsPixels |= c.kind == ScriptCommand::Kind::Screenshot;
  std::unique_ptr<Platform>& platform = session->platform;
  platform = MakePlatform(o, world.assetsDir, needsPixels);
  // Without a window nobody can play or close this run: say so instead of
  // running unseen forever.
  if (!o.headless && platform->Kind() == PlatformKind::Headless && !o.frames && !o.seconds && !parsedScript &&
      !o.autoplay) {
    Log::Error(
        "No window could be opened (is there a display?). For a run without one, add --headless "
        "and --frames, --seconds or --script.");
    return 1;
  }
  std::optional<ScriptRunner>& script = session->script;
  if (parsedScript) script.emplace(std::move(*parsedScript), MakeScriptHooks(platform.get()));
  std::optional<Autoplay>& autoplay = session->autoplay;
  if (o.autoplay) autoplay.emplace(MakeScriptHooks(platform.get()), SharedRandom().MasterSeed());
  world.SetPlatform(platform.get());
  // The platform goes before the world; components destroyed with the world
  // (a cursor giving the system cursor back) must find no platform then.
  struct DetachPlatform {
    World& w;
    ~DetachPlatform() { w.SetPlatform(nullptr); }
  } detachPlatform{world};
  world.SetScreenSize(platform->DrawableSize());

  std::string scene = o.scene;
  if (scene.empty()) {
    if (world.BuildList().empty()) {
      Log::Error("The scene build list is empty.");
      return 1;
    }
    scene = world.BuildList().front().name;
  }
  game::InstallStartupHooks(world);
  if (!o.dumpCaptures.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dumpCaptures, ec);
    game::SaveManager::CaptureObserver() = [&world, folder = std::filesystem::path(o.dumpCaptures),
                                            n = 0]() mutable {
      char name[32];
      std::snprintf(name, sizeof name, "capture-%06d.json", ++n);
      WriteStateDump(world, (folder / name).string());
      Log::Info(std::string("[Save] Dumped ") + name);
    };
  }
  if (!world.LoadScene(scene)) return 2;

  using Clock = std::chrono::steady_clock;
  const bool realTime = fixedDt <= 0;
  int& failed = session->failed;
  Session* s = session.get();
  // Only the session and values go into the frame: nothing of this stack.
  RunMainLoop([&o, &world, &script, &autoplay, &overrideError, &failed, s, realTime, last = Clock::now(),
               frame = 0L]() mutable -> bool {
    if (world.QuitRequested()) return false;
    if ((s->quitSignal = QuitSignals::Received()) != 0) {
      Log::Info("Quitting on signal " + std::to_string(s->quitSignal));
      return false;
    }
    if (o.frames && frame >= *o.frames) return false;
    if (o.seconds && world.time().UnscaledTime() >= double(*o.seconds) - 1e-6) return false;
    if (script && !script->BeforeFrame(world)) {
      if (script->Error()) {
        std::fprintf(stderr, "quillsong: %s: %s\n", o.script.c_str(), script->Error()->c_str());
        failed = 2;
      }
      return false;  // the script has ended (or quit)
    }
    if (autoplay) autoplay->BeforeFrame(world);
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(dt);
    ++frame;
    if (frame == 1) {
      // The first scene could not be used at all: the game cannot start.
      // World::CreateScene has logged the one line that says why.
      if (!world.LastSceneProblem().empty()) {
        failed = 1;
        return false;
      }
      s->quitOnExit.Arm();
    }
    PublishPageState(world);
    if (!overrideError.empty()) {
      std::fprintf(stderr, "quillsong: %s\n", overrideError.c_str());
      failed = 2;
      return false;
    }
    if (realTime && !o.headless && !kHostPacesFrames) {
      // The backend's vsync usually paces us; this caps the rate when it does not.
      const int fps = world.time().TargetFrameRate() > 0 ? world.time().TargetFrameRate() : 60;
      const auto budget = std::chrono::duration<double>(1.0 / fps);
      const auto spent = Clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    return true;
  });
  game::SaveManager::FinishWrites();
  if (failed) return failed;
  if (!o.dump.empty() && !WriteStateDump(world, o.dump)) return 1;
  if (!o.screenshot.empty() && !platform->SaveScreenshot(o.screenshot)) {
    Log::Error("Could not write the screenshot " + o.screenshot);
    return 1;
  }
  // A window closed by the player has already sent the quit notification;
  // the session's QuitOnExit sends it otherwise. A signal still ends with
  // the status a shell expects of it.
  return session->quitSignal ? 128 + session->quitSignal : 0;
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
  if (o.version) {
    std::printf("quillsong %s\n", std::string(game::BuildVersion()).c_str());
    return 0;
  }
  return Run(o, argc > 0 ? argv[0] : "quillsong");
}

}  // namespace qs::app
