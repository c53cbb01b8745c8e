// The growth curves: designer keys joined smoothly, held at the ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/words/Curve.h"

namespace qs::game {
namespace {

TEST(LetterPickerCurve, TwoKeysAreAStraightLineHeldAtBothEnds) {
  const Curve c = Curve::Linear(0, 0.2f, 30, 0.8f);
  struct Case {
    float x, expected;
  } cases[] = {{-5, 0.2f}, {0, 0.2f}, {7.5f, 0.35f}, {15, 0.5f}, {29, 0.78f}, {30, 0.8f}, {1000, 0.8f}};
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.x), k.expected, 1e-6f) << k.x;
  EXPECT_EQ(c.Evaluate(30), 0.8f);
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.2f);
  // Key order does not matter.
  const Curve reversed({CurveKey{30, 0.8f, {}, {}}, CurveKey{0, 0.2f, {}, {}}});
  EXPECT_EQ(reversed.Evaluate(15), c.Evaluate(15));
}

TEST(LetterPickerCurve, FewerThanTwoKeysAreConstant) {
  EXPECT_EQ(Curve().Evaluate(12), 0.0f);
  const Curve one({CurveKey{5, 0.7f, {}, {}}});
  for (float x : {-100.0f, 5.0f, 100.0f}) EXPECT_EQ(one.Evaluate(x), 0.7f);
}

TEST(LetterPickerCurve, InnerKeysAreJoinedSmoothlyWithoutOvershoot) {
  // A peak: the curve passes through every key and never rises above it.
  const Curve peak({CurveKey{0, 0, {}, {}}, CurveKey{10, 1, {}, {}}, CurveKey{20, 0, {}, {}}});
  EXPECT_EQ(peak.Evaluate(10), 1.0f);
  EXPECT_EQ(peak.Evaluate(20), 0.0f);
  for (float x = 0; x <= 20; x += 0.25f) {
    EXPECT_GE(peak.Evaluate(x), 0.0f) << x;
    EXPECT_LE(peak.Evaluate(x), 1.0f) << x;
  }
  EXPECT_NEAR(peak.Evaluate(5), peak.Evaluate(15), 1e-6f);
  EXPECT_NEAR(peak.Evaluate(9.99f), peak.Evaluate(10.01f), 1e-4f);  // no corner at the key

  // A rising run of keys bends through the middle one instead of kinking.
  const Curve rise({CurveKey{0, 0, {}, {}}, CurveKey{10, 1, {}, {}}, CurveKey{20, 3, {}, {}}});
  const float slopeLeft = (rise.Evaluate(10) - rise.Evaluate(9.9f)) / 0.1f;
  const float slopeRight = (rise.Evaluate(10.1f) - rise.Evaluate(10)) / 0.1f;
  EXPECT_NEAR(slopeLeft, 0.15f, 0.01f);
  EXPECT_NEAR(slopeRight, 0.15f, 0.01f);

  // Given slopes are used as they are: flat ends make the smooth step.
  const Curve ease({CurveKey{0, 0, 0.0f, 0.0f}, CurveKey{1, 1, 0.0f, 0.0f}});
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);

  // Two keys at one time make a step.
  const Curve step(
      {CurveKey{0, 0, {}, {}}, CurveKey{5, 1, {}, {}}, CurveKey{5, 2, {}, {}}, CurveKey{10, 2, {}, {}}});
  EXPECT_LE(step.Evaluate(4.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(5.0f), 2.0f);
  EXPECT_EQ(step.Evaluate(7.0f), 2.0f);
}

TEST(LetterPickerCurve, SceneFormsAndRejectedShapes) {
  struct Good {
    const char* text;
    float x, expected;
  } good[] = {
      {R"([[0, 0.2], [30, 0.8]])", 15, 0.5f},
      {R"({"keys": [[0, 1], [2, 3]]})", 1, 2.0f},
      {R"([{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}])", 2, 1.0f},
      {R"([[0, 0, 0, 0], [1, 1, 0, 0]])", 0.25f, 0.15625f},
      {R"([])", 3, 0.0f},
  };
  for (const Good& g : good) {
    SCOPED_TRACE(g.text);
    Curve c;
    ASSERT_TRUE(ParseJson(nlohmann::json::parse(g.text), c));
    EXPECT_NEAR(c.Evaluate(g.x), g.expected, 1e-6f);
  }
  const char* bad[] = {
      R"("steep")",        R"(3)",           R"([[0]])",         R"([[0, 1, 2]])",
      R"([["a", 1]])",     R"([[0, 1e39]])", R"([{"time": 0}])", R"([{"time": 0, "value": 1, "slope": 2}])",
      R"({"points": []})", R"([null])",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Curve c = Curve::Linear(0, 5, 1, 5);
    EXPECT_FALSE(ParseJson(nlohmann::json::parse(text), c));
    EXPECT_EQ(c.Evaluate(0.5f), 5.0f);  // untouched
  }
}

}  // namespace
}  // namespace qs::game
