#pragma once
// Glyph metrics at one pixel size, and laying out coloured runs of text in a rectangle:
// word wrap, explicit line breaks, horizontal and vertical alignment. Pure CPU work, so
// it is the same for drawing and for measuring.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

// Where one glyph's bitmap sits, in pixels of its atlas size: left and top are offsets from
// the pen position and the top of the line; u and v address the atlas (0 .. 1).
struct GlyphInfo {
  float advance = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
};

// The character set every atlas holds: printable ASCII, the Latin-1 supplement and a few
// typographic marks (dashes, quotes, bullet, ellipsis, euro, trade mark). Anything else is
// drawn as '?'.
class GlyphSet {
 public:
  static constexpr int kAsciiFirst = 32;
  static constexpr int kAsciiCount = 95;  // 32 .. 126
  static constexpr int kLatin1First = 0xA0;
  static constexpr int kLatin1Count = 96;  // 0xA0 .. 0xFF
  static constexpr std::array<char32_t, 10> kExtras = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                                       0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};
  static constexpr int kCount = kAsciiCount + kLatin1Count + int(kExtras.size());
  static constexpr int kReplacementSlot = '?' - kAsciiFirst;

  // The slot of a code point, or -1 when the set does not hold it.
  [[nodiscard]] static int slotOf(char32_t codePoint);
  [[nodiscard]] static char32_t codePointOf(int slot);
};

// Metrics and pixels of one face at one size. The alpha bitmap is width x height, row 0
// first (v = 0).
struct GlyphAtlas {
  int pixelSize = 0;
  bool bold = false;
  float ascent = 0.0f;
  float descent = 0.0f;  // positive, below the baseline
  float lineSkip = 0.0f;
  std::array<GlyphInfo, GlyphSet::kCount> glyphs{};
  // Pair adjustments for printable ASCII: kerning[a * kAsciiCount + b] for slots a, b.
  std::vector<std::int8_t> kerning;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  [[nodiscard]] float lineHeight() const { return ascent + descent; }
  [[nodiscard]] float kern(int previousSlot, int slot) const;
};

// Reads one code point from text at pos and moves pos past it. Malformed bytes give
// U+FFFD and advance by one byte, so any input terminates.
[[nodiscard]] char32_t decodeUtf8(std::string_view text, std::size_t& pos);

struct TextBox {
  ScreenRect rect;
  // Requested size over the atlas's pixel size (1 when the atlas is exact).
  float scale = 1.0f;
  bool wrap = true;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  float alpha = 1.0f;
};

// A glyph ready to draw: a rectangle in window pixels (top-left origin), its atlas
// coordinates and colour. Spaces are laid out but not listed.
struct PlacedGlyph {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  Color color;
};

// Reused between calls: once its buffers have grown to the longest text seen, laying out
// allocates nothing.
class TextLayout {
 public:
  void layout(const GlyphAtlas& atlas, std::span<const TextRun> runs, const TextBox& box);

  [[nodiscard]] const std::vector<PlacedGlyph>& glyphs() const { return placed_; }
  [[nodiscard]] int lineCount() const { return int(lines_.size()); }
  // Width of the widest line (trailing spaces excluded) and height of the block of lines.
  [[nodiscard]] Vector2 size() const { return size_; }
  // Width of one line, for tests and cursors.
  [[nodiscard]] float lineWidth(int line) const { return lines_[std::size_t(line)].width; }

 private:
  struct Pending {
    float penX;
    int slot;
    bool space;
    Color color;
  };
  struct Line {
    int first;
    int count;
    float width;
  };
  void finishLine(const GlyphAtlas& atlas, float scale, int end);

  std::vector<Pending> pending_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> placed_;
  int lineStart_ = 0;
  Vector2 size_{0.0f};
};

}  // namespace engine
