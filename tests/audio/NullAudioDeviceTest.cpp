// The recording device: what would have played, when, how loud.
#include <gtest/gtest.h>

#include "audio/WavBytes.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

namespace qs::test {
namespace {

struct NullDeviceTest : ::testing::Test {
  double now = 0;
  NullAudioDevice device{TempAudioDir(), [this] { return now; }};
  void SetUp() override {
    WavLayout one;
    one.seconds = 1.0;
    WriteTemp("pop.wav", WavBytes({}));
    WriteTemp("song.wav", WavBytes(one));
  }
};

TEST_F(NullDeviceTest, ClipsLoadOnceAndKnowTheirLength) {
  AudioClipPtr a = device.Load("pop.wav");
  EXPECT_EQ(device.Load("pop.wav"), a);
  EXPECT_TRUE(a->loaded());
  EXPECT_EQ(a->name(), "pop");
  EXPECT_NEAR(a->length(), 0.5f, 1e-4f);
}

// Hours of headless play send hundreds of thousands of effects: the record
// keeps the latest ones, never all of them.
TEST_F(NullDeviceTest, TheRecordOfEventsIsBounded) {
  AudioClipPtr a = device.Load("pop.wav");
  const size_t plays = NullAudioDevice::kMaxEvents * 5 + 3;
  size_t room = 0;
  for (size_t i = 0; i < plays; ++i) {
    now = double(i);
    device.PlayOneShot(*a);
    if (i == 0) room = device.Events().capacity();
  }
  EXPECT_LE(device.Events().size(), NullAudioDevice::kMaxEvents);
  EXPECT_EQ(device.Events().capacity(), room) << "the record's memory never grows after the first event";
  EXPECT_EQ(device.Events().size() + device.DroppedEvents(), plays);
  EXPECT_EQ(device.Events().back().time, double(plays - 1)) << "the newest is kept";
}

TEST_F(NullDeviceTest, AMissingClipIsReportedOnceAndPlaysAsSilence) {
  LogCapture log;
  AudioClipPtr c = device.Load("sounds/missing.ogg");
  device.Load("sounds/missing.ogg");
  EXPECT_EQ(c->loadState(), AudioLoadState::Failed);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.AnyContaining("[Audio] Could not load sounds/missing.ogg: cannot open"));
  device.PlayOneShot(*c);
  device.PlayMusic(0, *c);
  EXPECT_TRUE(device.Events().empty());
  EXPECT_FALSE(device.IsMusicPlaying(0));
}

TEST_F(NullDeviceTest, OneShotsAreRecordedWithVolumeTimeAndMute) {
  AudioClipPtr pop = device.Load("pop.wav");
  now = 1.25;
  device.PlayOneShot(*pop, 0.4f);
  device.SetMuted(true);
  now = 2;
  device.PlayOneShot(*pop, 7);  // clamped
  ASSERT_EQ(device.Events().size(), 2u);
  const AudioEvent& e = device.Events()[0];
  EXPECT_EQ(e.kind, AudioEvent::Kind::OneShot);
  EXPECT_EQ(e.clip, "pop");
  EXPECT_FLOAT_EQ(e.volume, 0.4f);
  EXPECT_DOUBLE_EQ(e.time, 1.25);
  EXPECT_FALSE(e.muted);
  EXPECT_FLOAT_EQ(device.Events()[1].volume, 1);
  EXPECT_TRUE(device.Events()[1].muted);
  EXPECT_EQ(device.OneShotNames(), (std::vector<std::string>{"pop", "pop"}));
}

TEST_F(NullDeviceTest, MusicChannelsRunOnTheClock) {
  AudioClipPtr song = device.Load("song.wav");  // 1 s
  device.PlayMusic(0, *song, 0.8f, false);
  device.PlayMusic(1, *song, 0.0f, true);
  now = 0.75;
  EXPECT_TRUE(device.IsMusicPlaying(0));
  EXPECT_NEAR(device.MusicPosition(0), 0.75, 1e-9);
  // Crossfade: volumes stepped from game code.
  device.SetMusicVolume(0, 0.3f);
  device.SetMusicVolume(1, 1.5f);
  EXPECT_FLOAT_EQ(device.MusicVolume(0), 0.3f);
  EXPECT_FLOAT_EQ(device.MusicVolume(1), 1.0f);
  now = 1.5;
  EXPECT_FALSE(device.IsMusicPlaying(0));  // ran out
  EXPECT_EQ(device.MusicClipName(0), "");
  EXPECT_TRUE(device.IsMusicPlaying(1));  // loops
  EXPECT_NEAR(device.MusicPosition(1), 0.5, 1e-9);
  device.StopMusic(1);
  EXPECT_FALSE(device.IsMusicPlaying(1));
  EXPECT_EQ(device.Events().back().kind, AudioEvent::Kind::MusicStop);
  // Channels outside 0..1 are ignored.
  device.PlayMusic(2, *song);
  device.SetMusicVolume(-1, 1);
  EXPECT_FALSE(device.IsMusicPlaying(2));
}

TEST(CurrentAudio, IsTheRecordingDeviceUntilOneIsInstalled) {
  EXPECT_TRUE(CurrentAudio().IsNull());
  NullAudioDevice mine;
  {
    ScopedAudioDevice scope(&mine);
    EXPECT_EQ(&CurrentAudio(), &mine);
  }
  EXPECT_NE(&CurrentAudio(), &mine);
}

}  // namespace
}  // namespace qs::test
