/*
 * Splits a text with colour tags into runs during one left-to-right scan, copying no characters: a
 * run is only an offset and a length into the source. parseRichText keeps the open colours on a
 * fixed-size stack and asks parseRichTextColor whether the value of an opening tag is usable. A
 * '<' that starts no usable tag stays in the run around it.
 */
#include "engine/ui/rich_text.h"

#include <array>

namespace engine {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 sequences,
// pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithNoCase(a, b);
}

// Returns -1 for a character that is no hex digit, so callers test the sign before they calculate
// with it.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char l = lower(c);
  if (l >= 'a' && l <= 'f') return l - 'a' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr std::array<NamedColor, 7> kNamedColors{{
    {"red", {1.0f, 0.0f, 0.0f}},
    {"green", {0.0f, 1.0f, 0.0f}},
    {"blue", {0.0f, 0.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f}},
    {"white", {1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f}},
    {"orange", {1.0f, 165.0f / 255.0f, 0.0f}},
}};

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kCloseTag = "</color>";

}  // namespace

std::optional<Color> parseRichTextColor(std::string_view value) {
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    // Alpha starts at 1, so the forms with three or six digits come out opaque.
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    if (hex.size() == 3 || hex.size() == 4) {
      // The short form: each digit stands for itself twice (#f90 is #ff9900).
      for (std::size_t i = 0; i < hex.size(); ++i) {
        const int d = hexDigit(hex[i]);
        if (d < 0) return std::nullopt;
        // 17 is 16 + 1, which repeats the digit: 9 gives 153 (0x99), or 0.6.
        channels[i] = float(d * 17) / 255.0f;
      }
      return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int hi = hexDigit(hex[i]);
      const int lo = hexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
  }
  for (const NamedColor& named : kNamedColors) {
    if (equalsNoCase(value, named.name)) return named.color;
  }
  return std::nullopt;
}

// For "a<color=red>b</color>" the result is an uncoloured run at 0 and a red run at 12, each of
// length 1.
void parseRichText(std::string_view text, std::vector<RichRun>& out) {
  out.clear();
  std::array<Color, kMaxRichTextDepth> stack{};
  int depth = 0;
  std::size_t runStart = 0;

  // Closes the run with the colour now on top of the stack, so it has to be called before depth
  // changes. Empty spans are dropped, and the caller moves runStart past the tag.
  auto flush = [&](std::size_t end) {
    if (end > runStart) {
      RichRun run;
      run.begin = runStart;
      run.length = end - runStart;
      run.hasColor = depth > 0;
      if (depth > 0) run.color = stack[std::size_t(depth - 1)];
      out.push_back(run);
    }
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (depth > 0 && startsWithNoCase(rest, kCloseTag)) {
      flush(i);
      --depth;
      i += kCloseTag.size();
      runStart = i;
      continue;
    }
    if (depth < kMaxRichTextDepth && startsWithNoCase(rest, kOpenPrefix)) {
      const std::size_t close = rest.find('>');
      if (close != std::string_view::npos) {
        const std::string_view value = rest.substr(kOpenPrefix.size(), close - kOpenPrefix.size());
        if (const std::optional<Color> color = parseRichTextColor(value)) {
          flush(i);
          stack[std::size_t(depth)] = *color;
          ++depth;
          // `close` counts from the '<', not from the start of the text, so it is added to i.
          i += close + 1;
          runStart = i;
          continue;
        }
      }
    }
    // Not a tag we understand: the '<' is ordinary text and stays in the current run.
    ++i;
  }
  flush(text.size());
}

}  // namespace engine
