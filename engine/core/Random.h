#pragma once
// The engine's randomness: one shared source plus fresh generators for
// shuffles, all derived from one master seed (--seed), so a run with the same
// seed plays out the same way.
//
// The bits come from std::mt19937, whose output the C++ standard fixes; the
// mapping to ranges is our own integer arithmetic. The standard distributions
// are not used: their algorithms differ between standard libraries, and a
// replay recorded on one phone must replay on another.

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace qs {

// Uniform in [0, bound), unbiased (Lemire's multiply-and-reject, nearly
// always one draw); bound 0 gives 0 without drawing.
std::uint32_t UniformBelow(std::mt19937& generator, std::uint32_t bound);

// 32 random bits to [0, 1] with both ends reachable, in 2^24 equal steps
// (the top 24 bits, as many as a float holds exactly).
float UnitFloatFromBits(std::uint32_t bits);

// Fisher-Yates, downward: each position from the last to the second swaps
// with a uniformly chosen position at or below it. Up to 2^32 items.
template <class T>
void Shuffle(std::vector<T>& items, std::mt19937& generator) {
  if (items.size() < 2) return;
  for (std::size_t i = items.size() - 1; i > 0; --i) {
    const std::size_t j = UniformBelow(generator, std::uint32_t(i + 1));
    using std::swap;
    swap(items[i], items[j]);
  }
}

class Random {
 public:
  // Seeded from the system's entropy (see FreshSeed).
  Random();
  explicit Random(std::uint32_t seed);

  // Restarts the sequence; the same seed always gives the same sequence.
  void Seed(std::uint32_t seed);
  std::uint32_t MasterSeed() const { return seed_; }  // log it to reproduce a run

  // Uniform in [minInclusive, maxExclusive); min when max <= min.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends included; the arguments may come in either order.
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform over the disc of radius 1 (edge included).
  Vec2 InsideUnitCircle();
  std::uint32_t NextBits();

  // A generator of its own for one shuffle or one deal, seeded from the next
  // value of this source, so it is reproducible from the master seed.
  std::mt19937 NewGenerator();

  // A seed from std::random_device, or from the clock where that is missing.
  static std::uint32_t FreshSeed();

 private:
  std::uint32_t seed_ = 0;
  std::mt19937 engine_;
};

// The engine-wide source. Starts from FreshSeed(); the app reseeds it with
// SharedRandom().Seed(n) when --seed is given. Single-threaded, like the engine.
Random& SharedRandom();

}  // namespace qs
