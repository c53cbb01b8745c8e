// The stand-in and the device that takes over from it: what the game asked
// of the stand-in while the real device was being opened arrives on the real
// one, once, and a game that quits first leaves nothing running.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "audio/WavBytes.h"
#include "engine/audio/HandOverAudioDevice.h"
#include "engine/core/Log.h"

namespace qs::test {
namespace {

// The real device: a recording one that also notes which clips' data it was
// given, on which thread, can refuse a file, and says when it is destroyed.
class RealDevice : public NullAudioDevice {
 public:
  RealDevice(Clock clock, bool* destroyed)
      : NullAudioDevice(TempAudioDir(), std::move(clock)), destroyed_(destroyed) {}
  ~RealDevice() override { *destroyed_ = true; }
  struct DataLoad {
    std::string path;
    std::thread::id thread;
  };
  std::vector<DataLoad> loads;
  std::string refuse;  // a path whose data this device cannot read

 protected:
  std::optional<float> LoadData(const AudioClip& clip, const std::filesystem::path& file,
                                std::string& error) override {
    loads.push_back({clip.path(), std::this_thread::get_id()});
    if (clip.path() == refuse) {
      error = "unsupported format";
      return std::nullopt;
    }
    return NullAudioDevice::LoadData(clip, file, error);
  }

 private:
  bool* destroyed_;
};

// One device on its way to being handed over, with the opener held at a
// gate as a slow sound system would hold it.
struct Rig {
  Rig() {
    WavLayout song;
    song.seconds = 2.0;
    WriteTemp("pop.wav", WavBytes({}));  // 0.5 s
    WriteTemp("song.wav", WavBytes(song));
  }
  ~Rig() {
    if (!released) gate.set_value();  // the device's destructor waits for the opener
  }
  double now = 0;
  bool realDestroyed = false;
  RealDevice* real = nullptr;  // owned by the device once opened
  std::string refuse;
  std::promise<void> gate;
  bool released = false;
  std::shared_future<void> open = gate.get_future().share();
  std::unique_ptr<HandOverAudioDevice> device =
      std::make_unique<HandOverAudioDevice>(TempAudioDir(), [this] { return now; });

  void Release() {
    released = true;
    gate.set_value();
  }
  void StartOpening(bool succeeds = true) {
    device->StartOpening([this, succeeds](std::string& whyNot) -> std::unique_ptr<AudioDevice> {
      open.wait();
      if (!succeeds) {
        whyNot = "no card";
        return nullptr;
      }
      auto d = std::make_unique<RealDevice>([this] { return now; }, &realDestroyed);
      d->refuse = refuse;
      real = d.get();
      return d;
    });
  }
  // Lets the opener finish and waits until its results are in, without handing over.
  void LetItOpen() {
    if (!released) Release();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!device->Ready() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(device->Ready());
  }
  void HandOver() {
    LetItOpen();
    ASSERT_TRUE(device->Poll());
    ASSERT_TRUE(device->HandedOver());
  }
  static size_t Count(const NullAudioDevice& d, AudioEvent::Kind kind) {
    size_t n = 0;
    for (const AudioEvent& e : d.Events()) n += e.kind == kind;
    return n;
  }
};

// When the game asks for a clip decides who loads its data: the helper (no
// decoding on the frame), the hand-over, or the real device directly. The
// game's handle is the same throughout and plays on the real device.
TEST(HandOverAudioDevice, ClipsLoadedAtAnyTimeReachTheRealDevice) {
  enum class When { BeforeTheOpenEnds, AfterTheOpenBeforeTheHandOver, AfterTheHandOver };
  struct Case {
    When when;
    bool onHelper;  // the data was read on the helper thread
  };
  for (const Case c : {Case{When::BeforeTheOpenEnds, true}, Case{When::AfterTheOpenBeforeTheHandOver, false},
                       Case{When::AfterTheHandOver, false}}) {
    SCOPED_TRACE(int(c.when));
    Rig r;
    r.StartOpening();
    AudioClipPtr pop;
    if (c.when == When::BeforeTheOpenEnds) pop = r.device->Load("pop.wav");
    r.LetItOpen();
    if (c.when == When::AfterTheOpenBeforeTheHandOver) pop = r.device->Load("pop.wav");
    r.HandOver();
    if (c.when == When::AfterTheHandOver) pop = r.device->Load("pop.wav");
    EXPECT_EQ(r.device->Load("pop.wav"), pop);
    ASSERT_EQ(r.real->loads.size(), 1u) << "the real device reads each clip's data once";
    EXPECT_EQ(r.real->loads[0].path, "pop.wav");
    EXPECT_EQ(r.real->loads[0].thread != std::this_thread::get_id(), c.onHelper);
    EXPECT_TRUE(pop->loaded());
    r.device->PlayOneShot(*pop);
    EXPECT_EQ(r.real->OneShotNames(), std::vector<std::string>{"pop"});
  }
}

TEST(HandOverAudioDevice, AClipTheRealDeviceCannotReadFailsWithOneLine) {
  Rig r;
  r.refuse = "song.wav";
  r.StartOpening();
  AudioClipPtr song = r.device->Load("song.wav");
  ASSERT_TRUE(song->loaded()) << "the stand-in only reads the header";
  LogCapture log;
  r.HandOver();
  EXPECT_EQ(song->loadState(), AudioLoadState::Failed);
  EXPECT_EQ(
      log.Lines(),
      (std::vector<LogLine>{{LogLevel::Warning, "[Audio] Could not load song.wav: unsupported format"}}));
  r.device->PlayMusic(0, *song);
  EXPECT_FALSE(r.device->IsMusicPlaying(0));
}

// Music, mute and volumes as the stand-in had them: a track goes on from its
// place on the stand-in's clock, a crossfade's silent channel keeps its level.
TEST(HandOverAudioDevice, MusicMuteAndVolumesCarryOver) {
  struct Case {
    bool muted;
    bool loop;
    double handOverAt;
    bool playing;
    double position;
  };
  const Case cases[] = {
      {false, false, 0.75, true, 0.75},
      {true, false, 0.75, true, 0.75},
      {false, true, 2.5, true, 0.5},    // looped once on the stand-in
      {false, false, 2.5, false, 0.0},  // over before the device came
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.handOverAt) + (c.muted ? " muted" : "") + (c.loop ? " loop" : ""));
    Rig r;
    r.StartOpening();
    AudioClipPtr song = r.device->Load("song.wav");
    r.device->SetMuted(c.muted);
    r.device->PlayMusic(0, *song, 0.6f, c.loop);
    r.device->SetMusicVolume(1, 0.2f);
    r.now = c.handOverAt;
    r.HandOver();
    EXPECT_EQ(r.real->Muted(), c.muted);
    EXPECT_FLOAT_EQ(r.real->MusicVolume(0), 0.6f);
    EXPECT_FLOAT_EQ(r.real->MusicVolume(1), 0.2f);
    EXPECT_EQ(r.real->IsMusicPlaying(0), c.playing);
    EXPECT_NEAR(r.real->MusicPosition(0), c.position, 1e-9);
    EXPECT_EQ(r.Count(*r.real, AudioEvent::Kind::MusicStart), c.playing ? 1u : 0u);
    if (c.playing) {
      EXPECT_EQ(r.real->Events().back().muted, c.muted) << "muted before it starts, not after";
    }
  }
}

// A one-shot still sounding when the device comes starts there once; one
// already over is not played late; nothing played after is doubled.
TEST(HandOverAudioDevice, OneShotsStillSoundingStartOnceOnTheRealDevice) {
  Rig r;
  r.StartOpening();
  AudioClipPtr pop = r.device->Load("pop.wav");  // 0.5 s
  r.now = 0.0;
  r.device->PlayOneShot(*pop, 0.3f);  // over at 0.5
  r.now = 0.4;
  r.device->PlayOneShot(*pop, 0.8f);  // still sounding at 0.6
  r.now = 0.6;
  r.HandOver();
  ASSERT_EQ(r.Count(*r.real, AudioEvent::Kind::OneShot), 1u);
  EXPECT_FLOAT_EQ(r.real->Events()[0].volume, 0.8f);
  r.device->PlayOneShot(*pop);
  r.device->Poll();
  EXPECT_EQ(r.Count(*r.real, AudioEvent::Kind::OneShot), 2u);
  EXPECT_EQ(r.device->StandIn(), nullptr);
}

TEST(HandOverAudioDevice, WithoutADeviceTheStandInStaysAndSaysWhyOnce) {
  Rig r;
  r.StartOpening(false);
  AudioClipPtr pop = r.device->Load("pop.wav");
  r.device->PlayOneShot(*pop);
  EXPECT_FALSE(r.device->Poll()) << "not before the opener is done";
  LogCapture log;
  r.LetItOpen();
  EXPECT_FALSE(r.device->Poll());
  EXPECT_FALSE(r.device->Poll());
  EXPECT_EQ(log.Lines(),
            (std::vector<LogLine>{
                {LogLevel::Warning, "[Audio] No sound device (no card); sounds are recorded, not played"}}));
  EXPECT_FALSE(r.device->HandedOver());
  EXPECT_TRUE(r.device->IsNull());
  r.device->PlayOneShot(*pop);
  ASSERT_NE(r.device->StandIn(), nullptr);
  EXPECT_EQ(r.device->StandIn()->OneShotNames(), (std::vector<std::string>{"pop", "pop"}));
}

// Quitting while the sound system is still starting: the device waits for
// the helper and frees what it opened; nothing is handed over or logged.
TEST(HandOverAudioDevice, QuittingBeforeTheOpenEndsWaitsAndFreesTheDevice) {
  Rig r;
  r.StartOpening();
  r.device->PlayMusic(0, *r.device->Load("song.wav"));
  r.released = true;
  std::thread slowSoundSystem([&r] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    r.gate.set_value();
  });
  LogCapture log;
  r.device.reset();
  EXPECT_TRUE(r.realDestroyed);
  EXPECT_TRUE(log.Lines().empty());
  slowSoundSystem.join();
}

// A fixed-step run hands over on the first frame it may, however long the
// sound system takes: the game waits for it there instead of going on.
TEST(HandOverAudioDevice, WaitAndPollHandsOverOnceTheSlowOpenerIsDone) {
  Rig r;
  r.StartOpening();
  AudioClipPtr pop = r.device->Load("pop.wav");
  r.released = true;
  std::thread slowSoundSystem([&r] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    r.gate.set_value();
  });
  EXPECT_TRUE(r.device->WaitAndPoll());
  EXPECT_TRUE(r.device->HandedOver());
  EXPECT_FALSE(r.device->WaitAndPoll()) << "once";
  slowSoundSystem.join();
}

}  // namespace
}  // namespace qs::test
