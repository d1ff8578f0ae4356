// The portable float conversions the web build falls back on agree with the standard
// library's wherever that has them.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/std_compat.h"

namespace {

TEST(StdCompat, DecimalFromCharsReadsAsTheStandardDoes) {
  const char* const cases[] = {
      "0",     "1",      "-1",    "0.5",   ".5",     "5.",    "-.25",     "1e3",  "1E-3",
      "2.5e+2", "1e",    "1e+",   "3.4e38", "1e39",  "-1e39", "1e-50",    "0x10", "1.5.2",
      "12abc", "",       "-",     ".",     "abc",    "+1",    " 1",       "inf",  "nan",
      "0.1",   "16.666667", "123456789", "1.17549435e-38", "7e-46", "00012", "-0",
  };
  for (const char* text : cases) {
    const char* end = text + std::strlen(text);
    float expected = -7.0f;
    float actual = -7.0f;
    const auto want = std::from_chars(text, end, expected, std::chars_format::general);
    const auto got = engine::decimalFromChars(text, end, actual);
    // Only plain decimal notation is accepted by the fallback, which is all the game's
    // inputs may hold; the standard also reads inf and nan, which callers refuse anyway.
    if (std::strcmp(text, "inf") == 0 || std::strcmp(text, "nan") == 0) {
      EXPECT_EQ(got.ec, std::errc::invalid_argument) << text;
      continue;
    }
    EXPECT_EQ(got.ec, want.ec) << text;
    EXPECT_EQ(got.ptr - text, want.ptr - text) << text;
    if (want.ec == std::errc()) {
      EXPECT_EQ(actual, expected) << text;
    } else {
      EXPECT_EQ(actual, -7.0f) << text << ": value touched on failure";
    }
  }
}

TEST(StdCompat, ShortestToCharsReadsBackExactly) {
  const float cases[] = {0.0f,  1.0f,   -1.0f,     0.5f,        1.5f,    2.25f,
                         0.1f,  0.35f,  16.666667f, 3.14159265f, 1e-7f,   123456.0f,
                         1e20f, -2.5e-30f, std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::denorm_min()};
  for (const float value : cases) {
    char got[32];
    char want[32];
    const auto g = engine::shortestToChars(got, got + sizeof got, value);
    const auto w = std::to_chars(want, want + sizeof want, value);
    ASSERT_EQ(g.ec, std::errc()) << value;
    const std::string text(got, g.ptr);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    // As short as the standard's shortest form (which may pick fixed notation where the
    // fallback picks an exponent of the same length).
    EXPECT_LE(text.size(), std::string(want, w.ptr).size() + 1) << text;
  }
  // The game's multipliers and slider values read exactly as the standard writes them.
  for (const float value : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 0.35f, 0.8f, 1.08f}) {
    char got[32];
    char want[32];
    const auto g = engine::shortestToChars(got, got + sizeof got, value);
    const auto w = std::to_chars(want, want + sizeof want, value);
    EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr));
  }
}

TEST(StdCompat, ShortestToCharsReportsAShortBuffer) {
  char small[3];
  EXPECT_EQ(engine::shortestToChars(small, small + sizeof small, 0.125f).ec,
            std::errc::value_too_large);
}

}  // namespace
