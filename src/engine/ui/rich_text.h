#pragma once
// The colour tag of UI texts: `<color=#RRGGBB>...</color>`, `<color=#RRGGBBAA>...</color>`
// and `<color=NAME>...</color>` with NAME one of red, green, blue, yellow, white, black,
// orange (tag and names in any letter case, the value optionally in double quotes).
//
// Tags nest; a closing tag restores the colour outside it. Anything that is not a
// well-formed tag (an unknown name, a bad hex code, a closing tag with nothing open, a tag
// nested deeper than kMaxRichTextDepth) is shown as the plain text it is. An opening tag
// that is never closed colours the rest of the text.

#include "engine/core/math.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kMaxRichTextDepth = 16;

// A span of the source text shown in one colour. Runs never include tag characters.
struct RichRun {
  std::size_t begin = 0;
  std::size_t length = 0;
  // false: the text's own colour.
  bool hasColor = false;
  Color color;
  friend bool operator==(const RichRun&, const RichRun&) = default;
};

// Replaces `out` with the runs of `text`, in order, none of them empty. Reuses the
// vector's storage.
void parseRichText(std::string_view text, std::vector<RichRun>& out);

// "#RRGGBB", "#RRGGBBAA" or one of the names above; nothing when it is neither.
[[nodiscard]] std::optional<Color> parseRichTextColor(std::string_view value);

}  // namespace engine
