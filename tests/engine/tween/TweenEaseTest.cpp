#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace qs;

namespace {

Ease At(int i) { return static_cast<Ease>(i); }

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(EaseName(At(i)));
    EXPECT_EQ(Evaluate(At(i), 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(At(i), 1.0f), 1.0f);
    // Outside [0, 1] the curve is clamped, so a late step never overshoots the end.
    EXPECT_EQ(Evaluate(At(i), -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(At(i), 1.5f), 1.0f);
  }
}

TEST(TweenEase, TheInlineCurvesAreTheTablesToTheBit) {
  // Evaluate works the common curves out inline; a tween must land on the
  // same values whichever way its curve is reached.
  for (Ease e : {Ease::OutQuad, Ease::Linear}) {
    SCOPED_TRACE(EaseName(e));
    for (int k = 1; k < 4096; ++k) {
      const float t = float(k) / 4096.0f;
      ASSERT_EQ(Evaluate(e, t), EvaluateCurve(e, t)) << t;
    }
  }
}

TEST(TweenEase, FormulasAtSamplePoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << EaseName(c.ease) << " at " << c.t);
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

float Extreme(Ease e, bool max) {
  float best = max ? -1e9f : 1e9f;
  for (int k = 0; k <= 100000; ++k) {
    const float v = Evaluate(e, k / 100000.0f);
    best = max ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

TEST(TweenEase, BackCurvesOvershootByAboutTenPercent) {
  EXPECT_NEAR(Extreme(Ease::OutBack, true), 1.1f, 1e-3f);
  EXPECT_NEAR(Extreme(Ease::InBack, false), -0.1f, 1e-3f);
  EXPECT_GT(Extreme(Ease::InOutBack, true), 1.0f);
  EXPECT_LT(Extreme(Ease::InOutBack, false), 0.0f);
}

TEST(TweenEase, CurvesAreContinuousIncludingTheBounceBreakpoints) {
  // A step of 1e-4 in time never jumps more than a steep but smooth curve can
  // (the circ curves are the steepest: vertical tangents at their ends).
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(EaseName(At(i)));
    float prev = Evaluate(At(i), 0.0f), worst = 0;
    for (int k = 1; k <= 10000; ++k) {
      const float v = Evaluate(At(i), k / 10000.0f);
      worst = std::max(worst, std::fabs(v - prev));
      prev = v;
    }
    EXPECT_LT(worst, 0.02f);
  }
  for (float b : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
    SCOPED_TRACE(b);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, b - 1e-6f), Evaluate(Ease::OutBounce, b + 1e-6f), 1e-4f);
  }
  EXPECT_NEAR(Evaluate(Ease::InOutBounce, 0.5f - 1e-6f), Evaluate(Ease::InOutBounce, 0.5f + 1e-6f), 1e-4f);
}

TEST(TweenEase, ParsesKebabAndPascalNames) {
  struct Case {
    const char* text;
    std::optional<Ease> expected;
  };
  const Case cases[] = {
      {"linear", Ease::Linear},
      {"Linear", Ease::Linear},
      {"in-quad", Ease::InQuad},
      {"out-back", Ease::OutBack},
      {"in-out-sine", Ease::InOutSine},
      {"OutBack", Ease::OutBack},
      {"InOutSine", Ease::InOutSine},
      {"InOutBounce", Ease::InOutBounce},
      {"out-quad", Ease::OutQuad},
      {"", std::nullopt},
      {"flash", std::nullopt},
      {"in-flash", std::nullopt},
      {"in-", std::nullopt},
      {"in--quad", std::nullopt},
      {"inout-sine", std::nullopt},
      {"out-quad ", std::nullopt},
      {"OutQuadX", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseEase(c.text), c.expected);
  }
  for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(ParseEase(EaseName(At(i))), At(i));
}

}  // namespace
