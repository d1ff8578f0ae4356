#pragma once
// The one number grammar of scripted input: frame numbers, coordinates, slider values and
// call arguments all read the same way, so a value a slider refuses is refused by a call
// too. An int is an optional minus sign and decimal digits; a float is an optional minus
// sign, then decimal digits or a point, with an optional exponent, finite as a float. No
// plus sign, no hexadecimal, no blanks, no "inf" or "nan".

#include <string_view>

namespace engine {

enum class NumberStatus { Ok, NotANumber, OutOfRange };

[[nodiscard]] NumberStatus parseIntText(std::string_view text, int& value);
[[nodiscard]] NumberStatus parseFloatText(std::string_view text, float& value);

}  // namespace engine
