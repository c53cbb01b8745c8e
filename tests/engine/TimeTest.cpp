// The clock and everything that counts time against it: long waits must not
// drift by a frame, and a bad time value must not stop time for good.
#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace qs::test {
namespace {

class Waiter : public Component {
 public:
  bool resumed = false;
};

Routine WaitScaled(Waiter* w, float s) {
  co_await Seconds{s};
  w->resumed = true;
}
Routine WaitReal(Waiter* w, float s) {
  co_await RealSeconds{s};
  w->resumed = true;
}

struct LongWait {
  int framesPerSecond;
  int frames;  // the wait is exactly this many frames long
};

class LongWaits : public EngineTest, public ::testing::WithParamInterface<LongWait> {
 protected:
  float Dt() const { return 1.0f / float(GetParam().framesPerSecond); }
  float Length() const { return float(double(GetParam().frames) / GetParam().framesPerSecond); }
};

TEST_P(LongWaits, RoutinesResumeOnTheirFrame) {
  world.time().SetFixedStep(Dt());
  for (bool real : {false, true}) {
    SCOPED_TRACE(real ? "real seconds" : "seconds");
    auto* w = world.CreateObject("waiter")->AddComponent<Waiter>();
    Step();
    w->StartRoutine(real ? WaitReal(w, Length()) : WaitScaled(w, Length()));
    int frames = 0;
    while (!w->resumed && frames < GetParam().frames + 5) {
      world.Step(Dt());
      ++frames;
    }
    EXPECT_EQ(frames, GetParam().frames);
    world.Destroy(&w->gameObject());
    Step();
  }
}

TEST_P(LongWaits, TweensAndDelayedCallsEndOnTheirFrame) {
  TweenManager tweens;
  float value = 0;
  int tweenFrames = -1, callFrames = -1, frame = 0;
  tweens
      .FromTo(
          0.0f, 1.0f, [&](float v) { value = v; }, Length())
      .OnComplete([&] { tweenFrames = frame; });
  tweens.DelayedCall(Length(), [&] { callFrames = frame; });
  while (tweens.ActiveCount() > 0 && frame < GetParam().frames + 5) {
    ++frame;
    tweens.Update(Dt(), Dt());
  }
  EXPECT_EQ(tweenFrames, GetParam().frames);
  EXPECT_EQ(callFrames, GetParam().frames);
  EXPECT_EQ(value, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, LongWaits,
                         ::testing::Values(LongWait{60, 720},     // 12 s
                                           LongWait{30, 696},     // 23.2 s
                                           LongWait{120, 761},    // 6.34 s
                                           LongWait{144, 455},    // 3.16 s
                                           LongWait{60, 8640}));  // a 144 s music track

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(EngineTest, ABadClockStepIsRefusedAndTimeGoesOn) {
  world.time().SetFixedStep(0);  // real time: the delta given is used
  for (float bad : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    const double before = world.time().TimeSinceStart();
    world.Step(bad);
    EXPECT_EQ(world.time().TimeSinceStart(), before);
    EXPECT_EQ(world.time().DeltaTime(), 0.0f);
    world.Step(0.25f);
    EXPECT_EQ(world.time().TimeSinceStart(), before + 0.25);
    EXPECT_LE(log.Lines().size(), 1u);
  }
}

TEST_F(EngineTest, ABadTimeScaleIsRefusedWithOneLine) {
  auto* w = world.CreateObject("waiter")->AddComponent<Waiter>();
  Step();
  w->StartRoutine(WaitScaled(w, 0.1f));
  world.time().SetTimeScale(0.5f);
  for (float bad : {kNaN, kInf}) {
    LogCapture log;
    world.time().SetTimeScale(bad);
    EXPECT_EQ(world.time().TimeScale(), 0.5f);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  Step(12);
  EXPECT_TRUE(std::isfinite(world.time().TimeSinceStart()));
  EXPECT_TRUE(w->resumed);
}

TEST(TweenTimes, ANonFiniteDurationOrDelayIsRefusedAndTheTweenStillEnds) {
  for (float bad : {kNaN, kInf}) {
    SCOPED_TRACE(bad);
    TweenManager tweens;
    LogCapture log;
    float value = 0;
    int called = 0;
    tweens.FromTo(
        0.0f, 1.0f, [&](float v) { value = v; }, bad);
    tweens.DelayedCall(bad, [&] { ++called; });
    tweens
        .FromTo(
            0.0f, 1.0f, [](float) {}, 0.1f)
        .SetDelay(bad);
    EXPECT_EQ(log.Lines().size(), 3u);
    for (int i = 0; i < 10; ++i) tweens.Update(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "nothing waits on a tween that cannot end";
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(called, 1);
  }
}

}  // namespace
}  // namespace qs::test
