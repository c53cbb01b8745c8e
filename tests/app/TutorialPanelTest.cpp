// The tutorial panel on the shipped endless scene, with videos of our own:
// each test runs on an assets folder that links every shipped asset but
// holds its own tutorial video files and a copy of the scene with the
// settings the case needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/GameProbe.h"
#include "app/HeadlessGame.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/video/RenderTexture.h"
#include "engine/video/VideoPlayer.h"
#include "game/board/GameManager.h"
#include "game/ui/EndlessWorldUiController.h"
#include "video/VideoFixtures.h"

namespace qs::app {
namespace {

namespace fs = std::filesystem;
using game::EndlessWorldUiController;
using game::GameManager;
using test::MakeVideo;

// What a case puts in its assets folder: file name -> source file (empty: none).
struct TutorialAssets {
  TutorialAssets(std::map<std::string, fs::path> f, nlohmann::json fields = nlohmann::json::object())
      : files(std::move(f)), controllerFields(std::move(fields)) {}
  std::map<std::string, fs::path> files;
  nlohmann::json controllerFields;
  nlohmann::json panelScale;  // null: as shipped
  bool videoSpaceWithoutDrawable = false;
};

fs::path MakeAssets(const std::string& tag, const TutorialAssets& a) {
  const fs::path dir = test::VideoFixtureDir() / ("assets-" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  for (const auto& e : fs::directory_iterator(QS_ASSETS_DIR)) {
    const std::string name = e.path().filename().string();
    if (name == "scenes" || name == "tutorial.mp4") continue;
    fs::create_symlink(e.path(), dir / name);
  }
  for (const auto& e : fs::directory_iterator(fs::path(QS_ASSETS_DIR) / "scenes"))
    if (e.path().filename() != "Endless_new.json")
      fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
  nlohmann::json scene =
      nlohmann::json::parse(std::ifstream(fs::path(QS_ASSETS_DIR) / "scenes/Endless_new.json"));
  for (auto& o : scene["objects"]) {
    if (o.contains("components"))
      for (auto& c : o["components"])
        if (c["type"] == "EndlessWorldUiController") c.update(a.controllerFields);
    if (o["name"] != "VideoPlace") continue;
    if (!a.panelScale.is_null()) o["scale"] = a.panelScale;
    if (a.videoSpaceWithoutDrawable)
      for (auto& child : o["children"])
        if (child["name"] == "VideoSpace") child.erase("components");
  }
  std::ofstream(dir / "scenes/Endless_new.json") << scene.dump(1);
  for (const auto& [name, source] : a.files)
    if (!source.empty()) fs::copy_file(source, dir / name, fs::copy_options::overwrite_existing);
  return dir;
}

class TutorialPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
    QS_REQUIRE_FFMPEG();
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override {
    game.reset();
    EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
    Log::SetConsoleEnabled(true);
  }
  void Start(const TutorialAssets& a) {
    const std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    game = std::make_unique<HeadlessGame>(MakeAssets(tag, a).string(), "Endless_new", 11,
                                          "quillsong-tutorial-" + std::to_string(::getpid()));
    ASSERT_TRUE(game->Loaded());
    Steps(5);
    ui = EndlessWorldUiController::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->TutorialRoot(), nullptr);
    player = ui->TutorialVideoPlayer();
    ASSERT_NE(player, nullptr);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) game->Step();
  }
  // Steps with a little real time for the decoder, until pred holds.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 400) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      game->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }
  void Press(const std::string& name) {
    std::string why;
    const std::optional<Vec2> p = ObjectToScreen(game->world, name, why);
    ASSERT_TRUE(p) << why;
    game->world.input().InjectPointerMove(*p);
    game->world.input().InjectPointerDown(*p);
    game->Step();
    game->world.input().InjectPointerUp(*p);
    Steps(15);  // the buttons act after their press animation
  }
  void OpenMenu() {
    ui->OpenMenu();
    Steps(30);
    ASSERT_TRUE(ui->IsMenuOpen());
  }
  bool PlayButtonShown() { return ui->TutorialPlayButton() && ui->TutorialPlayButton()->activeInHierarchy(); }
  bool StillShown() { return player->isPrepared() && !player->isPlaying() && player->frame() == 0; }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }

  LogCapture log;
  std::unique_ptr<HeadlessGame> game;
  EndlessWorldUiController* ui = nullptr;
  VideoPlayer* player = nullptr;
};

fs::path GoodVideo() { return MakeVideo("tutorial-good.mp4", "48x48", 12, 12); }

TEST_F(TutorialPanel, OpensWithAStillPlaysLoopingAndLeavesByItsCloseButton) {
  Start({{{"tutorial.mp4", GoodVideo()}}});
  GameObject* panel = ui->TutorialRoot();
  EXPECT_FALSE(panel->activeSelf());  // hidden at creation
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
  OpenMenu();
  Press("TutorialButton");
  EXPECT_TRUE(ui->IsTutorialVisible());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(GameManager::Instance()->IsExternalInputBlocked());
  ASSERT_TRUE(StepUntil([&] { return StillShown() && !player->sendFrameReadyEvents; }));
  EXPECT_TRUE(PlayButtonShown());
  // The panel ends centred on the camera's view, the hider with it.
  Steps(20);
  const Vec3 cam = ui->GameplayCamera()->gameObject().Position();
  EXPECT_NEAR(panel->Position().x, cam.x, 1e-3);
  EXPECT_NEAR(panel->Position().y, cam.y, 1e-3);
  EXPECT_NEAR(ui->TutorialHiderRoot()->Position().y, cam.y, 1e-3);
  // The still stays a still.
  Steps(30);
  EXPECT_TRUE(StillShown());

  Press("PlayButton");
  ASSERT_TRUE(StepUntil([&] { return !PlayButtonShown(); }));
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(player->isLooping);
  int64_t highest = 0;
  ASSERT_TRUE(StepUntil([&] {
    highest = std::max(highest, player->frame());
    return highest >= 8 && player->frame() < 4;  // wrapped round
  }));
  const nlohmann::json dump = BuildStateDump(game->world);
  EXPECT_EQ(dump["video"]["playing"], true);
  EXPECT_EQ(dump["video"]["prepared"], true);
  EXPECT_TRUE(dump["video"]["error"].is_null());

  Press("CloseButton");
  EXPECT_FALSE(ui->IsTutorialVisible());
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
  EXPECT_TRUE(PlayButtonShown());
  Steps(30);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NEAR(panel->Position().y, ui->TutorialHiddenPosition().y, 1e-3);
  EXPECT_FALSE(ui->TutorialHiderRoot()->activeSelf());
  EXPECT_TRUE(ui->IsMenuOpen());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TutorialPanel, BackLeavesThePanelAndKeepsTheMenuOpenAndClosingTheMenuHidesIt) {
  Start({{{"tutorial.mp4", GoodVideo()}}});
  OpenMenu();
  ui->HandleTutorialOpenPressed();
  Steps(20);
  ui->HandleBackPressed();
  EXPECT_FALSE(ui->IsTutorialVisible());
  EXPECT_TRUE(ui->IsMenuOpen());
  Steps(30);
  EXPECT_FALSE(ui->TutorialRoot()->activeSelf());

  ui->HandleTutorialOpenPressed();
  ui->HandleTutorialPlayPressed();
  ui->CloseMenu();
  EXPECT_FALSE(ui->IsTutorialVisible());
  EXPECT_FALSE(ui->TutorialRoot()->activeSelf());
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
  // Opening needs the open menu.
  Steps(30);
  ui->HandleTutorialOpenPressed();
  EXPECT_FALSE(ui->IsTutorialVisible());
}

TEST_F(TutorialPanel, ABrokenSourceFallsBackOnceToTheOther) {
  // The packed clip is damaged; the file in the data folder is good.
  Start({{{"tutorial.mp4", GoodVideo()}, {"broken.mp4", test::MakeBrokenVideo()}},
         {{"tutorialClipResourcePath", "broken"}}});
  OpenMenu();
  ui->HandleTutorialOpenPressed();
  ui->HandleTutorialPlayPressed();
  ASSERT_TRUE(StepUntil([&] { return !PlayButtonShown(); }));
  EXPECT_EQ(player->source, VideoSource::Url);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TutorialPanel, WhenBothSourcesFailTheReasonIsLoggedAndThePanelStaysUsable) {
  struct Case {
    const char* what;
    TutorialAssets assets;
    const char* reason;
  };
  const Case cases[] = {
      {"broken both", {{{"tutorial.mp4", test::MakeBrokenVideo()}}}, "Invalid data"},
      {"truncated both", {{{"tutorial.mp4", test::MakeTruncatedVideo()}}}, "Invalid data"},
      {"missing both", {{{"tutorial.mp4", {}}}}, "No such file"},
      {"huge frame", {{{"tutorial.mp4", test::MakeHugeVideo()}}}, "too large"},
      {"unsupported codec",
       {{{"tutorial.mp4", MakeVideo("ffv1.mkv", "48x48", 5, 10, "-c:v ffv1")}}},
       "unsupported codec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    game.reset();
    Start(c.assets);
    OpenMenu();
    ui->HandleTutorialOpenPressed();
    ui->HandleTutorialPlayPressed();
    ASSERT_TRUE(StepUntil([&] { return !Errors().empty(); }));
    Steps(10);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << "one message, no third attempt";
    EXPECT_EQ(errors[0].rfind("Tutorial video failed to start: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_TRUE(PlayButtonShown());
    EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
    const nlohmann::json dump = BuildStateDump(game->world);
    EXPECT_EQ(dump["video"]["error"], ui->TutorialVideoError());
    EXPECT_EQ(dump["video"]["prepared"], false);
    // Still usable: it closes, and opens again.
    ui->HandleTutorialExitPressed();
    Steps(30);
    EXPECT_FALSE(ui->TutorialRoot()->activeSelf());
    ui->HandleTutorialOpenPressed();
    EXPECT_TRUE(ui->IsTutorialVisible());
    EXPECT_TRUE(BuildStateDump(game->world)["video"]["error"].is_null());
  }
}

TEST_F(TutorialPanel, AStartWithoutAPictureInTimeSaysWhyOnceAndOffersPlayAgain) {
  // A big picture takes far longer to decode than the few steps the time-out allows.
  Start({{{"tutorial.mp4", MakeVideo("big.mp4", "3840x2160", 2, 10)}},
         {{"tutorialPlaybackStartTimeout", 0.1}}});
  // Real time (steps of the length given, no fixed step): a fixed-step run
  // would wait for the picture a real-time one has by then.
  game->world.time().SetFixedStep(0);
  Log::ResetOnce();  // the line is said once per process
  OpenMenu();
  ui->HandleTutorialOpenPressed();
  for (int press = 0; press < 2; ++press) {  // a second press that fails the same way adds no line
    ui->HandleTutorialPlayPressed();
    Steps(8);  // 0.13 s of game time, a few milliseconds of real time
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
    EXPECT_TRUE(PlayButtonShown());
  }
  EXPECT_TRUE(Errors().empty());
  std::vector<std::string> warnings;
  for (const LogLine& l : log.Lines())
    if (l.level == LogLevel::Warning && l.text.find("Tutorial video") != std::string::npos)
      warnings.push_back(l.text);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("tutorial.mp4"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("no picture within 0.1 s of Play"), std::string::npos) << warnings[0];
  EXPECT_EQ(BuildStateDump(game->world)["video"]["error"], ui->TutorialVideoError());
  EXPECT_NE(ui->TutorialVideoError().find("no picture"), std::string::npos);
  EXPECT_TRUE(ui->IsTutorialVisible());
}

TEST_F(TutorialPanel, TheOffScreenImageTakesTheClipsSizeAndTheSurfaceIsASquare) {
  struct Case {
    const char* what;
    TutorialAssets assets;
    int width, height;
  };
  const Case cases[] = {
      {"8x8 clip", {{{"tutorial.mp4", MakeVideo("tiny.mp4", "8x8", 3, 10)}}}, 16, 16},
      {"64x48 clip", {{{"tutorial.mp4", MakeVideo("wide.mp4", "64x48", 3, 10)}}}, 64, 48},
      {"no clip", {{{"tutorial.mp4", {}}}}, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.reset();
    Start(c.assets);
    RenderTexture* rt = ui->TutorialVideoRenderTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->Width(), c.width);
    EXPECT_EQ(rt->Height(), c.height);
    Sprite* surface = ui->TutorialVideoOutputRenderer();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->gameObject().name(), "TutorialVideoScreen");
    EXPECT_EQ(surface->texture, rt->Name());
    EXPECT_EQ(surface->sortingOrder, ui->tutorialForegroundSortingOrder - 1);
    // The shipped video area is 6.3 x 6.3.
    EXPECT_NEAR(surface->gameObject().LossyScale().x, 6.3f, 1e-3);
    EXPECT_NEAR(surface->gameObject().LossyScale().y, 6.3f, 1e-3);
  }
  // Without a drawable the video area is 6 x 3.5, so s = 3.5; a panel scale
  // of 0 in x counts as 1 there.
  game.reset();
  TutorialAssets flat{{{"tutorial.mp4", GoodVideo()}}};
  flat.panelScale = {0, 2, 1};
  flat.videoSpaceWithoutDrawable = true;
  Start(flat);
  const Vec3 local = ui->TutorialVideoOutputRenderer()->gameObject().LocalScale();
  EXPECT_NEAR(local.x, 3.5f, 1e-4);
  EXPECT_NEAR(local.y, 1.75f, 1e-4);
}

TEST_F(TutorialPanel, ThePlayDiscTakesATapAnywhereOnItAndDrawsInTheForeground) {
  Start({{{"tutorial.mp4", GoodVideo()}}});
  GameObject* play = ui->TutorialPlayButton();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->parent(), ui->TutorialRoot());
  ASSERT_NE(play->GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(play->GetComponent<Drawable>()->sortingOrder, 40);
  // A tap near the disc's rim, 0.7 of its 0.8 radius from the centre, plays.
  OpenMenu();
  ui->HandleTutorialOpenPressed();
  ASSERT_TRUE(StepUntil([&] { return StillShown(); }));
  Steps(30);  // the panel has settled
  const Camera* cam = game->world.MainCamera();
  const Vec2 px = cam->WorldToScreenPoint(play->Position() + Vec3{0.7f, 0, 0});
  game->world.input().InjectPointerMove(px);
  game->world.input().InjectPointerDown(px);
  game->Step();
  game->world.input().InjectPointerUp(px);
  EXPECT_TRUE(StepUntil([&] { return player->isPlaying(); }));
}

TEST_F(TutorialPanel, MemoryStaysFlatOverManyOpenPlayCloseCycles) {
  Start({{{"tutorial.mp4", GoodVideo()}}});
  OpenMenu();
  auto cycle = [&] {
    ui->HandleTutorialOpenPressed();
    ASSERT_TRUE(StepUntil([&] { return StillShown(); }));
    ui->HandleTutorialPlayPressed();
    ASSERT_TRUE(StepUntil([&] { return !PlayButtonShown(); }));
    ui->HandleTutorialExitPressed();
    EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
    Steps(16);
  };
  for (int i = 0; i < 10; ++i) cycle();
  std::ifstream statm0("/proc/self/statm");
  long pages = 0, before = 0, after = 0;
  statm0 >> pages >> before;
  for (int i = 0; i < 90; ++i) cycle();
  std::ifstream statm1("/proc/self/statm");
  statm1 >> pages >> after;
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT((after - before) * 4, 4096) << "kB grown over 90 cycles";
#endif
  EXPECT_TRUE(Errors().empty());
}

TEST(TutorialVideoUrl, AddressRules) {
  struct Case {
    const char *file, *folder;
    bool web;
    const char* want;
  };
  const Case cases[] = {
      {"tutorial.mp4", "/opt/qs/assets", false, "file:///opt/qs/assets/tutorial.mp4"},
      {"  ", "/opt/qs/assets", false, "file:///opt/qs/assets/tutorial.mp4"},  // blank: the default name
      {" intro.mp4 ", "/opt/qs/assets/", false, "file:///opt/qs/assets/intro.mp4"},  // no second "/"
      {"tutorial.mp4", "", false, "tutorial.mp4"},
      {"tutorial.mp4", "C:\\Games\\Quill song\\data", false,
       "file:///C:/Games/Quill%20song/data/tutorial.mp4"},
      {"a b#.mp4", "/data", false, "file:///data/a%20b%23.mp4"},
      {"tutorial.mp4", "assets", false, "file://assets/tutorial.mp4"},  // relative
      {"tutorial.mp4", "JAR:file:///app.apk!/assets", false, "JAR:file:///app.apk!/assets/tutorial.mp4"},
      {"tutorial.mp4", "jar:/base.apk", false, "jar:/base.apk/tutorial.mp4"},
      {"tutorial.mp4", "https://cdn.example/qs", false, "https://cdn.example/qs/tutorial.mp4"},
      {"tutorial.mp4", "/srv/game data", true, "/srv/game data/tutorial.mp4"},  // web: unchanged
      {"sub\\clip.mp4", "/data", false, "file:///data/sub/clip.mp4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EndlessWorldUiController::BuildTutorialVideoUrl(c.file, c.folder, c.web), c.want)
        << "'" << c.file << "' in '" << c.folder << "'";
}

}  // namespace
}  // namespace qs::app
