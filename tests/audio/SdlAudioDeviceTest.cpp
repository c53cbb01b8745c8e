// The mixer device on SDL's dummy driver (no speaker needed): it decodes,
// streams and plays through the same calls as on a phone.
#ifdef QS_TEST_SDL

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/WavBytes.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace qs::test {
namespace {

struct SdlAudioTest : ::testing::Test {
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WriteTemp("blip.wav", WavBytes({}));
    std::string whyNot;
    device = SdlAudioDevice::Open(QS_AUDIO_FIXTURES, whyNot);
    ASSERT_TRUE(device) << whyNot;
  }
  template <class F>
  static bool Within(double seconds, F condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }
  std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioTest, ClipsDecodeOrStreamWithTheirLengths) {
  AudioClipPtr shortClip = device->Load("short_mono_22k.ogg");  // decoded, converted to 44.1 kHz stereo
  AudioClipPtr longClip = device->Load("long_stereo.ogg");      // streamed
  AudioClipPtr wav = device->Load((TempAudioDir() / "blip.wav").string());
  ASSERT_TRUE(shortClip->loaded());
  ASSERT_TRUE(longClip->loaded());
  ASSERT_TRUE(wav->loaded());
  EXPECT_NEAR(shortClip->length(), 0.75f, 0.01f);
  EXPECT_NEAR(longClip->length(), 9.5f, 0.01f);
  EXPECT_NEAR(wav->length(), 0.5f, 0.01f);
  device->PlayOneShot(*wav, 0.5f);
  for (int i = 0; i < 40; ++i) device->PlayOneShot(*shortClip);  // more than there are channels
}

TEST_F(SdlAudioTest, TwoMusicChannelsPlayTogetherAndEndOrLoop) {
  AudioClipPtr longClip = device->Load("long_stereo.ogg");
  AudioClipPtr shortClip = device->Load("short_mono_22k.ogg");
  device->PlayMusic(0, *longClip, 1.0f, true);
  device->PlayMusic(1, *shortClip, 0.0f, false);
  EXPECT_TRUE(device->IsMusicPlaying(0));
  EXPECT_EQ(device->MusicClipName(0), "long_stereo");
  device->SetMusicVolume(0, 0.2f);
  device->SetMusicVolume(1, 0.8f);
  EXPECT_FLOAT_EQ(device->MusicVolume(1), 0.8f);
  EXPECT_TRUE(Within(2.0, [&] { return device->MusicPosition(0) > 0.05; }));
  EXPECT_TRUE(Within(3.0, [&] { return !device->IsMusicPlaying(1); }));  // 0.75 s, no loop
  EXPECT_TRUE(device->IsMusicPlaying(0));
  device->SetMuted(true);
  EXPECT_TRUE(device->Muted());
  device->StopAll();
  EXPECT_FALSE(device->IsMusicPlaying(0));
}

// The decoded and the streamed kind both start part-way; a loop wraps, and
// a clip that does not loop is over past its end.
TEST_F(SdlAudioTest, MusicStartsPartWayThroughAClip) {
  struct Case {
    const char* file;
    bool loop;
    double from;
    bool playing;
    double position;
  };
  const Case cases[] = {
      {"long_stereo.ogg", false, 5.0, true, 5.0},     // streamed
      {"short_mono_22k.ogg", false, 0.5, true, 0.5},  // decoded
      {"long_stereo.ogg", true, 9.5 + 1.0, true, 1.0},
      {"long_stereo.ogg", false, 12.0, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.from));
    AudioClipPtr clip = device->Load(c.file);
    device->PlayMusic(0, *clip, 1.0f, c.loop, c.from);
    EXPECT_EQ(device->IsMusicPlaying(0), c.playing);
    EXPECT_NEAR(device->MusicPosition(0), c.position, 0.05);
    device->StopMusic(0);
  }
}

TEST_F(SdlAudioTest, ABadFileFailsAtLoadNotAtPlay) {
  LogCapture log;
  WriteTemp("bad.ogg", "OggS this is not a real stream");
  AudioClipPtr bad = device->Load((TempAudioDir() / "bad.ogg").string());
  EXPECT_EQ(bad->loadState(), AudioLoadState::Failed);
  EXPECT_EQ(log.Lines().size(), 1u);
  device->PlayOneShot(*bad);
  device->PlayMusic(0, *bad);
  EXPECT_FALSE(device->IsMusicPlaying(0));
}

}  // namespace
}  // namespace qs::test

#endif
