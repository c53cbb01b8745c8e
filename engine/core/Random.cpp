#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>

// Floats here must come out bit-identical on every device. Compilers may
// fuse a multiply and an add into one differently rounded step (GCC and clang
// both do on the ARM chips phones use), so the blends below multiply floats
// as doubles: a product of two floats is exact in a double, and fused or not,
// the result is then the same single rounding of an exact sum.

namespace qs {

std::uint32_t UniformBelow(std::mt19937& generator, std::uint32_t bound) {
  if (bound == 0) return 0;
  // The high half of bits * bound is uniform in [0, bound) once the few low
  // halves that would favour some results (those below 2^32 mod bound) are
  // rejected.
  std::uint64_t product = std::uint64_t(std::uint32_t(generator())) * bound;
  std::uint32_t low = std::uint32_t(product);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = std::uint64_t(std::uint32_t(generator())) * bound;
      low = std::uint32_t(product);
    }
  }
  return std::uint32_t(product >> 32);
}

float UnitFloatFromBits(std::uint32_t bits) {
  constexpr float kSteps = float((1u << 24) - 1);
  return float(bits >> 8) / kSteps;
}

Random::Random() : Random(FreshSeed()) {}

Random::Random(std::uint32_t seed) { Seed(seed); }

void Random::Seed(std::uint32_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

std::uint32_t Random::NextBits() { return std::uint32_t(engine_()); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widen first: the span of the full int range does not fit in an int.
  const auto span = std::uint32_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
  return int(std::int64_t(minInclusive) + std::int64_t(UniformBelow(engine_, span)));
}

float Random::Value() { return UnitFloatFromBits(NextBits()); }

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  const float u = 1.0f - t;
  // Weighted sum rather than min + (max - min) * t: exactly min at t = 0 and
  // exactly max at t = 1, and no overflow for the widest ranges.
  const double value = double(minInclusive) * double(u) + double(maxInclusive) * double(t);
  return std::clamp(float(value), std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

Vec2 Random::InsideUnitCircle() {
  // Rejection from the square needs no sin or cos, whose last bits vary
  // between maths libraries; about 1.27 tries on average.
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    if (double(x) * double(x) + double(y) * double(y) <= 1.0) return {x, y};
  }
}

std::mt19937 Random::NewGenerator() { return std::mt19937(NextBits()); }

std::uint32_t Random::FreshSeed() {
  try {
    std::random_device device;
    return std::uint32_t(device());
  } catch (const std::exception&) {
    const auto ticks = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return std::uint32_t(ticks ^ (ticks >> 32));
  }
}

Random& SharedRandom() {
  static Random shared;
  return shared;
}

}  // namespace qs
