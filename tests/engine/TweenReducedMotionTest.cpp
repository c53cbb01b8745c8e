// Reduced motion in the tween manager: what would swing or overshoot keeps
// its timing and callbacks but stays still or takes the plain curve.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace qs {
namespace {

TEST(TweenReducedMotion, PunchesAndShakesKeepStillButStillComplete) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    TweenManager tm;
    tm.SetReducedMotion(reduced);
    Vec3 punched{0, 0, 0}, shaken{0, 0, 0};
    float maxPunch = 0, maxShake = 0;
    int completed = 0;
    tm.Punch([&] { return punched; }, [&](Vec3 v) { punched = v; }, {1, 0, 0}, 0.5f).OnComplete([&] {
      ++completed;
    });
    tm.Shake([&] { return shaken; }, [&](Vec3 v) { shaken = v; }, 0.5f, {1, 1, 0}).OnComplete([&] {
      ++completed;
    });
    for (int i = 0; i < 40; ++i) {
      tm.Update(1.0f / 60, 1.0f / 60);
      maxPunch = std::max(maxPunch, std::abs(punched.x));
      maxShake = std::max(maxShake, std::abs(shaken.x) + std::abs(shaken.y));
    }
    EXPECT_EQ(completed, 2);
    if (reduced) {
      EXPECT_EQ(maxPunch, 0);
      EXPECT_EQ(maxShake, 0);
    } else {
      EXPECT_GT(maxPunch, 0.3f);
      EXPECT_GT(maxShake, 0.3f);
    }
  }
}

TEST(TweenReducedMotion, OvershootingCurvesBecomeThePlainCurveOfTheirDirection) {
  struct Case {
    Ease asked, calm;
  } cases[] = {{Ease::OutBack, Ease::OutQuad},
               {Ease::InElastic, Ease::InQuad},
               {Ease::InOutBounce, Ease::InOutQuad},
               {Ease::OutSine, Ease::OutSine},
               {Ease::Linear, Ease::Linear}};
  for (const Case& c : cases) {
    EXPECT_EQ(CalmEase(c.asked), c.calm);
    TweenManager tm;
    tm.SetReducedMotion(true);
    float v = 0;
    tm.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(c.asked);
    for (int i = 0; i < 30; ++i) tm.Update(1.0f / 60, 1.0f / 60);
    EXPECT_NEAR(v, Evaluate(c.calm, 0.5f), 1e-4f) << int(c.asked);
  }
}

}  // namespace
}  // namespace qs
