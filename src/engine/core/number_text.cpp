/*
 * Turns a whole text into a number or a status by letting the character conversions do the parsing
 * and then rejecting what the grammar excludes. Read value only after Ok: for "12x" it has already
 * been set to 12 when the status becomes NotANumber.
 */
#include "engine/core/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/std_compat.h"

namespace engine {

NumberStatus parseIntText(std::string_view text, int& value) {
  if (text.empty()) return NumberStatus::NotANumber;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
  if (ec != std::errc() || ptr != end) return NumberStatus::NotANumber;
  return NumberStatus::Ok;
}

NumberStatus parseFloatText(std::string_view text, float& value) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  // Stops "inf" and "nan" here, since the standard conversion would accept them.
  if (digits.empty() ||
      !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    return NumberStatus::NotANumber;
  }
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = floatFromChars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
  // Leftover characters, even a trailing blank, refuse the text.
  if (ec != std::errc() || ptr != end) return NumberStatus::NotANumber;
  if (!std::isfinite(value)) return NumberStatus::OutOfRange;
  return NumberStatus::Ok;
}

}  // namespace engine
