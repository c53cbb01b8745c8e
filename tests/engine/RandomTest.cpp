#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"

using namespace qs;

namespace {

// Draws a bit of everything, so two sources can be compared as a whole.
std::vector<float> Sample(Random& random) {
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(float(random.Range(-1000, 1000)));
    out.push_back(random.Value());
    out.push_back(random.Range(-3.0f, 7.0f));
    const Vec2 p = random.InsideUnitCircle();
    out.push_back(p.x);
    out.push_back(p.y);
    std::mt19937 g = random.NewGenerator();
    out.push_back(float(UniformBelow(g, 1000)));
  }
  return out;
}

TEST(Random, SameSeedGivesTheSameRun) {
  Random a(1234), b(1234), other(1235);
  const std::vector<float> run = Sample(a);
  EXPECT_EQ(run, Sample(b));
  EXPECT_NE(run, Sample(other));

  a.Seed(1234);  // reseeding restarts the sequence, wherever it was
  EXPECT_EQ(Sample(a), run);
  EXPECT_EQ(a.MasterSeed(), 1234u);

  SharedRandom().Seed(1234);
  EXPECT_EQ(Sample(SharedRandom()), run);
}

// Recorded replays depend on these exact numbers on every platform. They were
// worked out by hand from the mt19937 recurrence and the multiply-and-reject
// mapping, independently of this code.
TEST(Random, NumbersAreTheSameOnEveryPlatform) {
  Random random(42);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.Range(0, 100));
  EXPECT_EQ(draws, (std::vector<int>{37, 79, 95, 18, 73, 77, 59, 59}));

  Random master(7);
  std::mt19937 generator = master.NewGenerator();
  std::vector<int> deck(10);
  std::iota(deck.begin(), deck.end(), 0);
  Shuffle(deck, generator);
  EXPECT_EQ(deck, (std::vector<int>{6, 7, 9, 1, 5, 8, 3, 4, 2, 0}));
}

TEST(Random, IntRangeStaysInBoundsAndReachesEveryValue) {
  struct Case {
    int min, max;
  } cases[] = {
      {0, 1}, {-3, 3}, {10, 17}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 3}, {INT_MIN, INT_MAX},
  };
  Random random(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[v];
    }
    const long long span = (long long)c.max - c.min;
    if (span <= 16) {
      EXPECT_EQ((long long)seen.size(), span);
    }
  }
  // Negative and full-width spans stay clear of the ends, i.e. nothing wrapped.
  std::vector<int> wide;
  for (int i = 0; i < 1000; ++i) wide.push_back(random.Range(INT_MIN, INT_MAX));
  EXPECT_LT(*std::min_element(wide.begin(), wide.end()), -1000000000);
  EXPECT_GT(*std::max_element(wide.begin(), wide.end()), 1000000000);
}

TEST(Random, EmptyIntRangeGivesMinWithoutAdvancing) {
  Random a(5), b(5);
  EXPECT_EQ(a.Range(4, 4), 4);
  EXPECT_EQ(a.Range(4, -10), 4);
  EXPECT_EQ(a.Range(INT_MAX, INT_MIN), INT_MAX);
  EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, ValueCoversZeroToOneWithBothEnds) {
  EXPECT_EQ(UnitFloatFromBits(0), 0.0f);
  EXPECT_EQ(UnitFloatFromBits(0xFF), 0.0f);
  EXPECT_EQ(UnitFloatFromBits(0xFFFFFFFFu), 1.0f);
  EXPECT_LT(UnitFloatFromBits(0xFFFFFEFFu), 1.0f);
  EXPECT_GT(UnitFloatFromBits(0x100), 0.0f);

  Random random(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(Random, FloatRangeStaysWithinItsEndsInEitherOrder) {
  constexpr float kMax = std::numeric_limits<float>::max();
  struct Case {
    float a, b;
  } cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {0.1f, 0.3f}, {3.0f, 1.0f}, {-kMax, kMax}, {1e-30f, 2e-30f}};
  Random random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < 2000; ++i) {
      const float v = random.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, InsideUnitCircleFillsTheDisc) {
  Random random(8);
  int quadrants[4] = {};
  for (int i = 0; i < 2000; ++i) {
    const Vec2 p = random.InsideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f + 1e-6f);
    ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
  }
  for (int q : quadrants) EXPECT_GT(q, 400);
}

TEST(Random, ShuffleIsADeterministicPermutation) {
  Random master(21);
  for (std::size_t size : {0u, 1u, 2u, 10u, 1000u}) {
    SCOPED_TRACE(size);
    std::vector<int> items(size);
    std::iota(items.begin(), items.end(), 0);
    std::mt19937 g1 = master.NewGenerator();
    std::mt19937 g2 = g1;
    std::vector<int> a = items, b = items;
    Shuffle(a, g1);
    Shuffle(b, g2);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, items);
    if (size >= 10) {
      EXPECT_NE(a, items);
    }
  }
}

// Off-by-one mistakes in the swap index give a shuffle that still looks
// random but favours some orders (or, picking below i, never leaves a card in
// place). Every order of three items must come up equally often.
TEST(Random, ShuffleGivesEveryOrderEqually) {
  std::mt19937 generator = Random(2024).NewGenerator();
  std::map<std::vector<int>, int> counts;
  constexpr int kRuns = 60000;
  for (int i = 0; i < kRuns; ++i) {
    std::vector<int> items{0, 1, 2};
    Shuffle(items, generator);
    ++counts[items];
  }
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, count] : counts) EXPECT_NEAR(count, kRuns / 6, 500);  // about 5 sigma
}

TEST(Random, GeneratorsFromOneSourceAreIndependent) {
  Random master(77);
  std::mt19937 first = master.NewGenerator();
  std::mt19937 second = master.NewGenerator();
  EXPECT_NE(first(), second());
}

}  // namespace
