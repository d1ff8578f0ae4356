#include "engine/core/std_compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the longest decimal number at first, or first when there is none.
const char* decimalEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* digitsStart = p;
  while (p != last && isDigit(*p)) ++p;
  bool anyDigit = p != digitsStart;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && isDigit(*p)) ++p;
    anyDigit = anyDigit || p != fraction;
  }
  if (!anyDigit) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    const char* exponentDigits = exponent;
    while (exponent != last && isDigit(*exponent)) ++exponent;
    if (exponent != exponentDigits) p = exponent;
  }
  return p;
}

}  // namespace

std::from_chars_result decimalFromChars(const char* first, const char* last, float& value) {
  const char* end = decimalEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // strtof needs a terminated copy; the prefix is already known to be plain decimal, so
  // strtof's extras (hexadecimal, inf, nan, leading blanks) cannot come into play.
  const std::string text(first, end);
  errno = 0;
  const float parsed = std::strtof(text.c_str(), nullptr);
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

std::to_chars_result shortestToChars(char* first, char* last, float value) {
  char buffer[32];
  int length = 0;
  // Nine significant digits always read back exactly; fewer often do.
  for (int precision = 1; precision <= 9; ++precision) {
    length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(value));
    if (std::strtof(buffer, nullptr) == value || std::isnan(value)) break;
  }
  if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, std::size_t(length));
  return {first + length, std::errc()};
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
#ifdef CARROM_LIBCXX_WITHOUT_FLOAT_CHARCONV
  return decimalFromChars(first, last, value);
#else
  return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

std::to_chars_result floatToChars(char* first, char* last, float value) {
#ifdef CARROM_LIBCXX_WITHOUT_FLOAT_CHARCONV
  return shortestToChars(first, last, value);
#else
  return std::to_chars(first, last, value);
#endif
}

}  // namespace engine
