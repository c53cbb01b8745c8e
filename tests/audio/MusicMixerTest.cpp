// The two music channels, mixed as the audio thread would.
#ifdef QS_TEST_SDL

#include <gtest/gtest.h>

#include "engine/backend/sdl/MusicMixer.h"

namespace qs {
namespace {

// A stream of one constant sample value, `frames` long.
class ConstantStream : public MusicStream {
 public:
  ConstantStream(int16_t value, int frames) : value_(value), frames_(frames) {}
  int Read(int16_t* out, int n) override {
    const int k = std::min(n, frames_ - pos_);
    for (int i = 0; i < k * kMixChannels; ++i) out[i] = value_;
    pos_ += k;
    return k;
  }
  bool Rewind() override {
    pos_ = 0;
    ++rewinds;
    return true;
  }
  bool Seek(int64_t frame) override {
    pos_ = int(std::min<int64_t>(frame, frames_));
    return true;
  }
  int rewinds = 0;

 private:
  int16_t value_;
  int frames_, pos_ = 0;
};

std::vector<int16_t> Mix(MusicMixer& m, int frames) {
  std::vector<int16_t> out(size_t(frames) * kMixChannels, 123);
  MusicMixer::Hook(&m, reinterpret_cast<Uint8*>(out.data()), int(out.size() * sizeof(int16_t)));
  return out;
}

TEST(MusicMixer, SilenceWithNothingPlaying) {
  MusicMixer m;
  for (int16_t s : Mix(m, 64)) EXPECT_EQ(s, 0);
}

TEST(MusicMixer, VolumeChangesGlideAcrossOneBuffer) {
  MusicMixer m;
  m.Start(0, std::make_unique<ConstantStream>(10000, 1 << 20), "a", 0.5f, true);
  auto steady = Mix(m, 100);
  EXPECT_EQ(steady.front(), 5000);
  EXPECT_EQ(steady.back(), 5000);
  m.SetVolume(0, 1);
  auto glide = Mix(m, 100);
  EXPECT_NEAR(glide.front(), 5050, 2);  // one step on
  EXPECT_NEAR(glide[100], 7500, 60);    // halfway (frame 50, left channel)
  EXPECT_EQ(glide.back(), 10000);
  EXPECT_EQ(Mix(m, 10).front(), 10000);
}

TEST(MusicMixer, ChannelsAddUpAndClip) {
  MusicMixer m;
  m.Start(0, std::make_unique<ConstantStream>(20000, 1000), "a", 1, true);
  m.Start(1, std::make_unique<ConstantStream>(20000, 1000), "b", 1, true);
  EXPECT_EQ(Mix(m, 10).front(), 32767);
  m.SetVolume(1, 0.25f);
  Mix(m, 10);
  EXPECT_EQ(Mix(m, 10).front(), 25000);
}

TEST(MusicMixer, AClipWithoutLoopEndsAndOneWithLoopStartsOver) {
  MusicMixer m;
  auto once = std::make_unique<ConstantStream>(1000, 30);
  auto looped = std::make_unique<ConstantStream>(1000, 30);
  ConstantStream* loopedRaw = looped.get();
  m.Start(0, std::move(once), "once", 1, false);
  m.Start(1, std::move(looped), "loop", 1, true);
  auto out = Mix(m, 50);
  EXPECT_EQ(out[2 * 29], 2000);  // both
  EXPECT_EQ(out[2 * 30], 1000);  // the first ran out; the loop went on
  EXPECT_FALSE(m.Playing(0));
  EXPECT_EQ(m.Clip(0), "");
  EXPECT_TRUE(m.Playing(1));
  EXPECT_EQ(loopedRaw->rewinds, 1);
  EXPECT_NEAR(m.Position(1), 20.0 / kMixRate, 1e-9);
}

// Music taken over from another device goes on from where it was.
TEST(MusicMixer, AStreamStartedPartWayCountsFromThere) {
  MusicMixer m;
  m.Start(0, std::make_unique<ConstantStream>(1000, 30), "once", 1, false, 20);
  EXPECT_NEAR(m.Position(0), 20.0 / kMixRate, 1e-9);
  auto out = Mix(m, 15);
  EXPECT_EQ(out[2 * 9], 1000);
  EXPECT_EQ(out[2 * 10], 0) << "only the last ten frames were left";
  EXPECT_FALSE(m.Playing(0));
}

TEST(MusicMixer, MutedMusicKeepsItsPlace) {
  MusicMixer m;
  m.Start(0, std::make_unique<ConstantStream>(1000, 1 << 20), "a", 1, true);
  m.SetMuted(true);
  Mix(m, 100);
  for (int16_t s : Mix(m, 100)) EXPECT_EQ(s, 0);
  EXPECT_NEAR(m.Position(0), 200.0 / kMixRate, 1e-9);
}

TEST(MusicMixer, AnEmptyLoopStopsInsteadOfSpinning) {
  MusicMixer m;
  m.Start(0, std::make_unique<ConstantStream>(1000, 0), "empty", 1, true);
  Mix(m, 100);
  EXPECT_FALSE(m.Playing(0));
}

}  // namespace
}  // namespace qs

#endif
