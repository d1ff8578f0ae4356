#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Random;

TEST(Random, MatchesThePublishedReferenceSequence) {
  // The first outputs of the reference PCG32 for initial state 42 on stream 54.
  const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                    0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  Random random(42);
  for (const std::uint32_t e : expected) EXPECT_EQ(random.nextUint32(), e);
}

TEST(Random, ConversionsAreFixedForAFixedSeed) {
  // 0xa15c02b7 % 100 = 83 and so on: the integer range is the plain remainder of the
  // accepted output; the floats are the top 24 bits over 2^24 - 1.
  Random ints(42);
  const int expectedInts[] = {83, 97, 24, 55, 55, 66};
  for (const int e : expectedInts) EXPECT_EQ(ints.range(0, 100), e);

  Random floats(42);
  const float expectedUnits[] = {
      static_cast<float>(0xa15c02b7u >> 8) / 16777215.0f,
      static_cast<float>(0x7b47f409u >> 8) / 16777215.0f,
  };
  for (const float e : expectedUnits) EXPECT_EQ(floats.value(), e);

  Random ranged(7);
  const float expectedRanged[] = {1.6724658f, 0.247196078f, -1.85137224f, 2.15664363f};
  for (const float e : expectedRanged) EXPECT_FLOAT_EQ(ranged.range(-2.5f, 4.0f), e);
}

TEST(Random, SameSeedGivesTheSameSequenceAndReseedRestartsIt) {
  auto draw = [](Random& r) {
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
      out.push_back(r.range(-50, 50));
      out.push_back(r.range(-1.0f, 1.0f));
      out.push_back(r.value());
    }
    return out;
  };
  Random a(123456789);
  Random b(123456789);
  const std::vector<double> first = draw(a);
  EXPECT_EQ(first, draw(b));
  a.reseed(123456789);
  EXPECT_EQ(first, draw(a));

  Random other(123456790);
  EXPECT_NE(first, draw(other));
}

TEST(Random, IntRangeStaysInsideTheHalfOpenRangeAndCoversIt) {
  struct Case {
    int min;
    int max;
  };
  const Case cases[] = {{0, 10}, {-5, 5}, {3, 4}, {-1000, -990}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    Random random(99);
    const int span = c.max - c.min;
    std::vector<int> counts(static_cast<std::size_t>(span), 0);
    const int draws = 2000 * span;
    for (int i = 0; i < draws; ++i) {
      const int v = random.range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++counts[static_cast<std::size_t>(v - c.min)];
    }
    // 2000 expected per value; a fair generator strays by about 45 (one standard deviation),
    // so 10% is far outside chance yet catches an off-by-one or a lost end.
    for (const int count : counts) {
      EXPECT_NEAR(count, 2000, 200);
    }
  }
}

TEST(Random, IntRangeHandlesEmptyAndExtremeRanges) {
  Random random(5);
  struct Case {
    int min;
    int max;
  };
  const Case empty[] = {{5, 5}, {7, 2}, {INT_MAX, INT_MIN}, {0, -1}};
  for (const Case& c : empty) EXPECT_EQ(random.range(c.min, c.max), c.min);

  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    sawNegative = sawNegative || v < 0;
    sawPositive = sawPositive || v > 0;
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(random.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(Random, FloatRangeStaysInsideTheClosedRange) {
  struct Case {
    float a;
    float b;
  };
  const Case cases[] = {{0.0f, 1.0f},       {-3.5f, 2.25f}, {2.25f, -3.5f},
                        {100.0f, 100.001f}, {-1e6f, 1e-6f}, {4.0f, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
    Random random(2024);
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    double sum = 0.0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
      const float v = random.range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      sum += v;
    }
    // The mean of 20000 uniform draws is within 1% of the span of the middle by far.
    EXPECT_NEAR(sum / draws, (double(lo) + double(hi)) / 2.0, 0.01 * (double(hi) - double(lo)));
  }
}

TEST(Random, ValueStaysInTheUnitInterval) {
  Random random(31337);
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
}

TEST(Random, BothEndsAreReachable) {
  struct Case {
    std::uint32_t bits;
    float unit;
  };
  const Case units[] = {{0u, 0.0f},
                        {0xFFu, 0.0f},  // the low 8 bits do not take part
                        {0x100u, 1.0f / 16777215.0f},
                        {0xFFFFFFFFu, 1.0f},
                        {0x80000000u, 8388608.0f / 16777215.0f}};
  for (const Case& c : units) EXPECT_EQ(Random::unitFromBits(c.bits), c.unit) << c.bits;

  struct RangeCase {
    float min;
    float max;
  };
  // Bounds of very different sizes, where min + (max - min) * 1 would miss max.
  const RangeCase ranges[] = {
      {1.0f, 0.001f}, {-731.271484375f, 0.0006045301f}, {10.0f, 0.3f}, {-2.5f, 4.0f}};
  for (const RangeCase& c : ranges) {
    EXPECT_EQ(Random::pointInRange(c.min, c.max, 0.0f), c.min);
    EXPECT_EQ(Random::pointInRange(c.min, c.max, 1.0f), c.max);
  }
}

TEST(Random, NonFiniteBoundsDoNotCrash) {
  Random random(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::isnan(random.range(nan, 1.0f)));
  EXPECT_EQ(random.range(0.0f, nan), 0.0f);
  // Not meaningful numbers, but they come back as floats and the sequence goes on.
  (void)random.range(-inf, inf);
  Random same(1);
  (void)same.range(nan, 1.0f);
  (void)same.range(0.0f, nan);
  (void)same.range(-inf, inf);
  EXPECT_EQ(random.nextUint32(), same.nextUint32());
}

}  // namespace
