#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// The stream: any odd constant. This is the reference generator's stream 54, so the
// outputs can be checked against its published sequence.
constexpr std::uint64_t kIncrement = (54ULL << 1U) | 1U;
// 2^24 - 1: every integer up to 2^24 is exact in a float, so k / kGridSteps is the
// correctly rounded quotient on every IEEE platform, and k = kGridSteps gives exactly 1.
constexpr float kGridSteps = 16777215.0f;

}  // namespace

void Random::reseed(std::uint64_t seed) {
  state_ = 0;
  (void)nextUint32();
  state_ += seed;
  (void)nextUint32();
}

std::uint32_t Random::nextUint32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rotation = static_cast<std::uint32_t>(old >> 59U);
  return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span of two ints always fits in 32 unsigned bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  // Rejects the lowest (2^32 mod span) outputs, so every remainder is equally likely.
  const std::uint32_t threshold = (0U - span) % span;
  std::uint32_t r = nextUint32();
  while (r < threshold) r = nextUint32();
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + (r % span));
}

float Random::unitFromBits(std::uint32_t bits) {
  return static_cast<float>(bits >> 8U) / kGridSteps;
}

float Random::pointInRange(float min, float max, float unit) {
  if (std::isnan(min) || std::isnan(max)) return min;
  // Weighted this way, unit = 0 gives min and unit = 1 gives max exactly; the clamp keeps
  // rounding in between from stepping outside.
  const float result = (1.0f - unit) * min + unit * max;
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

float Random::value() { return unitFromBits(nextUint32()); }

float Random::range(float min, float max) { return pointInRange(min, max, value()); }

}  // namespace engine
