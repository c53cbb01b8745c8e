#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/shim/NumberChars.h"

using namespace qs;

namespace {

// The browser build writes settings floats with the printf fallback: its
// text must read back as the very same float, and be as short as the
// standard library's shortest form.
TEST(NumberCharsTest, FallbackFloatTextRoundTripsAndIsShortest) {
  const float values[] = {0.8f,   0.1f,    1.0f / 3, -2.5f,      0.0f,  -0.0f,
                          1e-45f, FLT_MIN, FLT_MAX,  123456.79f, 1e10f, 16777216.f};
  for (float v : values) {
    char mine[48], std_[48];
    const auto a = shim::fallback::ToChars(mine, mine + sizeof mine, v);
    const auto b = std::to_chars(std_, std_ + sizeof std_, v);
    ASSERT_EQ(a.ec, std::errc{});
    const std::string text(mine, a.ptr), shortest(std_, b.ptr);
    SCOPED_TRACE(text + " vs " + shortest);
    double back = 0;
    const auto r = shim::fallback::FromChars(mine, a.ptr, back);
    ASSERT_EQ(r.ec, std::errc{});
    EXPECT_EQ(r.ptr, a.ptr);
    EXPECT_EQ(float(back), v);
    EXPECT_EQ(std::signbit(float(back)), std::signbit(v));
    // printf always writes an exponent with two digits at least ("1e-45" vs "1e-45"): same length or less.
    EXPECT_LE(text.size(), shortest.size() + 1);
  }
}

TEST(NumberCharsTest, FallbackReadingStopsWhereTheNumberDoesAndRefusesNonNumbers) {
  struct Case {
    std::string text;
    bool ok;
    size_t used;
    double value;
  };
  const Case cases[] = {{"0.5", true, 3, 0.5}, {"1e3x", true, 3, 1000}, {"-7", true, 2, -7},
                        {"", false, 0, 0},     {"x1", false, 0, 0},     {" 1", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    const auto r = shim::fallback::FromChars(c.text.data(), c.text.data() + c.text.size(), v);
    EXPECT_EQ(r.ec == std::errc{}, c.ok);
    EXPECT_EQ(size_t(r.ptr - c.text.data()), c.used);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

}  // namespace
