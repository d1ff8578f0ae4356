#pragma once
// The game's one source of random numbers.

#include <cstdint>

namespace engine {

// A seeded generator (PCG32: 64-bit state, 32-bit output) whose every result is fixed by
// the seed and the sequence of calls, on every platform and standard library: the
// generator and all conversions are written here in integer and IEEE float arithmetic,
// with no std:: distributions. The game owns one and passes it where it is needed, so a
// run replays from its seed.
class Random {
 public:
  explicit Random(std::uint64_t seed) { reseed(seed); }

  // Restarts the sequence; the same seed always gives the same sequence.
  void reseed(std::uint64_t seed);

  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is
  // empty (maxExclusive <= minInclusive). Unbiased for every span.
  [[nodiscard]] int range(int minInclusive, int maxExclusive);
  // A uniform float in the closed range between min and max (either order); both ends
  // can come out. min when either bound is NaN.
  [[nodiscard]] float range(float min, float max);
  // A uniform float in [0, 1], on a grid of 2^24 steps, both ends included.
  [[nodiscard]] float value();

  // The next raw 32-bit output.
  [[nodiscard]] std::uint32_t nextUint32();

  // The conversions behind value() and range(float, float): the top 24 bits as k / (2^24-1),
  // so 0 maps to 0 and all ones to 1; and the point at unit (0 .. 1) of the closed range,
  // exactly min at 0 and exactly max at 1.
  [[nodiscard]] static float unitFromBits(std::uint32_t bits);
  [[nodiscard]] static float pointInRange(float min, float max, float unit);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace engine
