// The player in a world stepped at a fixed clock, decoding real videos on
// its own thread. Pictures arrive when the decoder has them, so the tests
// step frames until what they wait for happens (with a bound), never a
// fixed number of frames.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/video/VideoPlayer.h"
#include "video/VideoFixtures.h"

namespace qs::test {
namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
    QS_REQUIRE_FFMPEG();
    world.time().SetFixedStep(dt);
    object = world.CreateObject("VideoSpace");
    player = object->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    player->source = VideoSource::Url;
    player->url = "file://" + MakeVideo("good30.mp4", "64x48", 30, 10).string();
    texture = RenderTexture::Create("TestVideoRT", 64, 48);
    player->targetTexture = texture;
    player->frameReady.Add(this, [this](VideoPlayer&, int64_t f) { frames.push_back(f); });
    player->prepareCompleted.Add(this, [this](VideoPlayer&) { ++prepared; });
    player->started.Add(this, [this](VideoPlayer&) { ++started; });
    player->errorReceived.Add(this, [this](VideoPlayer&, const std::string& m) { errors.push_back(m); });
    player->loopPointReached.Add(this, [this](VideoPlayer&) { ++ends; });
  }
  void TearDown() override {
    if (player) player->Stop();
    EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
  }
  // Steps until pred holds; false after maxFrames frames.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      world.Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }
  void StepFor(float seconds) {
    for (float t = 0; t < seconds; t += dt) {
      world.Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  float dt = 1.0f / 60.0f;
  World world;
  GameObject* object = nullptr;
  VideoPlayer* player = nullptr;
  std::shared_ptr<RenderTexture> texture;
  std::vector<int64_t> frames;
  std::vector<std::string> errors;
  int prepared = 0, started = 0, ends = 0;
};

TEST_F(VideoPlayerTest, PrepareThenStillThenPlayback) {
  player->Prepare();
  ASSERT_TRUE(StepUntil([&] { return prepared == 1; }));
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(player->info().width, 64);
  EXPECT_EQ(player->frame(), -1);
  EXPECT_TRUE(frames.empty());  // nothing is shown by preparing

  // The first picture as a still: play with frame events on, pause when it comes.
  const uint64_t blank = texture->Version();
  player->sendFrameReadyEvents = true;
  player->SetFrame(0);
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return !frames.empty(); }));
  EXPECT_EQ(frames.front(), 0);
  EXPECT_EQ(started, 1);
  EXPECT_GT(texture->Version(), blank);
  player->Pause();
  player->SetFrame(0);
  player->sendFrameReadyEvents = false;
  StepFor(0.5f);
  EXPECT_EQ(player->frame(), 0);
  EXPECT_FALSE(player->isPlaying());

  // Frame events stay off until switched on again.
  frames.clear();
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->frame() >= 3; }));
  EXPECT_TRUE(frames.empty());
  player->sendFrameReadyEvents = true;
  ASSERT_TRUE(StepUntil([&] { return frames.size() >= 2; }));
  EXPECT_LT(frames[0], frames[1]);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PausedPlayerShowsTheFrameItIsSetTo) {
  player->Pause();
  ASSERT_TRUE(StepUntil([&] { return player->isPrepared(); }));
  player->SetFrame(7);
  ASSERT_TRUE(StepUntil([&] { return player->frame() == 7; }));
  StepFor(0.3f);
  EXPECT_EQ(player->frame(), 7);
  EXPECT_EQ(started, 0);
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->frame() > 7; }));
  EXPECT_EQ(started, 1);
}

TEST_F(VideoPlayerTest, LoopingWrapsToTheFirstFrameAndOtherwiseTheEndIsReported) {
  player->url = "file://" + MakeVideo("good.mp4").string();  // 10 pictures, 1 s
  player->isLooping = true;
  player->sendFrameReadyEvents = true;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return frames.size() > 2 && frames.back() < frames[frames.size() - 2]; }));
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(player->isPlaying());

  player->Stop();
  frames.clear();
  player->isLooping = false;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return ends == 1; }));
  EXPECT_EQ(frames.back(), 9);
  EXPECT_FALSE(player->isPlaying());
  StepFor(0.3f);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, KeepsTimeBySkippingLatePictures) {
  // Frames of 0.4 s at 10 pictures a second: about four pictures per frame.
  dt = 0.4f;
  world.time().SetFixedStep(dt);
  world.time().SetMaxDelta(1.0f);
  player->sendFrameReadyEvents = true;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return !frames.empty(); }));
  const auto t0 = world.time().UnscaledTime();
  for (int i = 0; i < 5; ++i) {
    world.Step(dt);
    // Give the decoder real time to catch up before the next frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  const double elapsed = world.time().UnscaledTime() - t0;
  ASSERT_GE(frames.size(), 2u);
  EXPECT_GE(frames.back(), int64_t(elapsed * 10) - 3) << "the video fell behind its clock";
  EXPECT_LT(frames.size(), 12u) << "every picture was shown instead of skipping";
}

TEST_F(VideoPlayerTest, FailuresAreReportedAsErrorEventsAndEndTheThread) {
  struct Case {
    const char* what;
    std::string url;
    VideoSource source;
    const char* reason;
  };
  const Case cases[] = {
      {"missing file", "file://" + (VideoFixtureDir() / "gone.mp4").string(), VideoSource::Url,
       "No such file"},
      {"broken file", MakeBrokenVideo().string(), VideoSource::Url, "Invalid data"},
      {"huge frame", MakeHugeVideo().string(), VideoSource::Url, "too large"},
      {"other scheme", "http://127.0.0.1:9/tutorial.mp4", VideoSource::Url, "no video source"},
      {"no clip", "", VideoSource::VideoClip, "no video source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->Stop();
    errors.clear();
    player->source = c.source;
    player->url = c.url;
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_EQ(player->lastError(), errors[0]);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
    StepFor(0.1f);
    EXPECT_EQ(errors.size(), 1u);
  }
  EXPECT_EQ(prepared, 0);
}

// In real time a decoder slower than the pictures' own rate must not look
// like a stuck video: it plays on with pictures skipped and says so once.
TEST_F(VideoPlayerTest, ADecoderThatCannotKeepUpIsReportedOnceAndPlaysOn) {
  struct Case {
    const char* what;
    std::filesystem::path video;
    bool slow;
  };
  const Case cases[] = {
      // Full-size noise at 240 pictures a second: a picture takes several
      // times its 4 ms to decode on any machine we run on.
      {"noise 1920x1080 at 240/s",
       RunFfmpeg("noise1080.mp4",
                 "-f lavfi -i color=c=gray:s=1920x1080:r=240,noise=alls=40:allf=t+u -frames:v 24 "
                 "-c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p"),
       true},
      {"64x48 at 10/s", MakeVideo("good30.mp4", "64x48", 30, 10), false},
  };
  world.time().SetFixedStep(0);  // real time: the clock does not wait for the decoder
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ResetOnce();
    LogCapture log;
    player->Stop();
    player->url = "file://" + c.video.string();
    player->isLooping = true;
    for (int cycle = 0; cycle < 2; ++cycle) {  // a second playback of the same video adds no line
      player->Stop();
      player->Play();
      ASSERT_TRUE(StepUntil([&] { return player->frame() >= 0; }));
      // A second of frames at the pace of a real one.
      for (int i = 0; i < 60; ++i) {
        world.Step(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
      EXPECT_TRUE(player->isPlaying());
    }
    std::vector<std::string> warnings;
    for (const LogLine& l : log.Lines())
      if (l.level == LogLevel::Warning) warnings.push_back(l.text);
    EXPECT_TRUE(errors.empty());
    if (!c.slow) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.video.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("cannot keep up"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("1920x1080"), std::string::npos) << warnings[0];
  }
}

// Opening a FIFO for reading waits for a writer that never comes: the decode
// thread would hang in the open and Stop() with it.
TEST_F(VideoPlayerTest, AFifoAsTheAddressIsRefusedWithoutOpeningIt) {
  const std::filesystem::path fifo = VideoFixtureDir() / ("fifo-" + std::to_string(::getpid()) + ".mp4");
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  player->url = "file://" + fifo.string();
  player->Play();
  const bool refused = StepUntil([&] { return !errors.empty(); }, 120);
  if (!refused) {
    // The thread is stuck in the open: a writer coming and going lets it out.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  player->Stop();
  std::filesystem::remove(fifo);
  ASSERT_TRUE(refused);
  EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
}

TEST_F(VideoPlayerTest, AHandlerMayStopAndRestartThePlayerFromAnError) {
  // What the tutorial does: the first source fails, the handler switches to the other one.
  player->url = "file://" + (VideoFixtureDir() / "gone.mp4").string();
  auto clip = std::make_shared<VideoClip>();
  clip->name = "good";
  clip->bytes = std::make_shared<const std::vector<uint8_t>>(ReadBytes(MakeVideo("good.mp4")));
  player->errorReceived.Add(&clip, [&](VideoPlayer& p, const std::string&) {
    p.source = VideoSource::VideoClip;
    p.clip = clip;
    p.sendFrameReadyEvents = true;
    p.Play();
  });
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return !frames.empty(); }));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(frames.front(), 0);
}

TEST_F(VideoPlayerTest, StoppingOrDestroyingEndsTheDecodeThread) {
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->frame() >= 0; }));
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 1);
  player->Stop();
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
  EXPECT_EQ(player->frame(), -1);

  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->frame() >= 0; }));
  object->SetActive(false);  // a hidden panel plays nothing
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
  object->SetActive(true);
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->frame() >= 0; }));
  world.Destroy(object);
  world.Step(dt);
  player = nullptr;
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
}

TEST_F(VideoPlayerTest, AScenePlayerPlaysItsPackedClipFromTheFirstFrame) {
  RegisterEngineComponents();
  const DataPaths saved = CurrentDataPaths();
  SetCurrentDataPaths({saved.data, VideoFixtureDir()});
  MakeVideo("good.mp4");
  const char* scene = R"({"objects": [
    {"name": "screen", "components": [{"type": "VideoPlayer", "clip": "good", "isLooping": true}]}
  ]})";
  ASSERT_TRUE(SceneLoader::LoadSceneText(world, scene, "video.json"));
  SetCurrentDataPaths(saved);
  VideoPlayer* scenePlayer = nullptr;
  for (const auto& o : world.Objects())
    if (o->name() == "screen") scenePlayer = o->GetComponent<VideoPlayer>();
  ASSERT_NE(scenePlayer, nullptr);
  ASSERT_TRUE(scenePlayer->clip);
  EXPECT_EQ(scenePlayer->source, VideoSource::VideoClip);
  EXPECT_TRUE(StepUntil([&] { return scenePlayer->frame() >= 1; }));
  EXPECT_TRUE(scenePlayer->isLooping);
  scenePlayer->Stop();
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST_F(VideoPlayerTest, MemoryStaysFlatOverManyOpenPlayCloseCycles) {
  player->url = "file://" + MakeVideo("good.mp4").string();
  auto cycle = [&] {
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->frame() >= 2; }));
    player->Stop();
  };
  for (int i = 0; i < 10; ++i) cycle();
  const long before = ResidentKilobytes();
  for (int i = 0; i < 90; ++i) cycle();
  const long growth = ResidentKilobytes() - before;
  EXPECT_EQ(VideoDecodeWorker::LiveThreads(), 0);
  // The sanitizer's allocator keeps freed memory in quarantine; it checks leaks itself.
  if (!kSanitized) {
    EXPECT_LT(growth, 4096) << "kB grown over 90 cycles";
  }
}

}  // namespace
}  // namespace qs::test
