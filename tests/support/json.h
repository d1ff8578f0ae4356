#pragma once
// JSON the program writes (the state dump, event lines), parsed for a test, so a field in
// the wrong object or of the wrong type fails where a search for a substring would pass.

#include <nlohmann/json.hpp>

#include <string_view>

namespace testing_support {

using Json = nlohmann::json;

// The parsed text; a value that is_discarded() when the text is not JSON.
[[nodiscard]] inline Json parseJson(std::string_view text) {
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace testing_support
