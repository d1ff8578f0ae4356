/*
 * Turns runs of UTF-8 text into positioned glyph rectangles. Code points are decoded, mapped to
 * atlas slots and collected with pen positions relative to the start of their line, while lines
 * are broken as they overflow. Once the widths of the lines are known, a second step aligns the
 * block and its lines in the box and emits the visible glyphs. Closing a line moves the shared
 * line start, which the wrapping code reads straight afterwards.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Slots are packed in three stretches: ASCII, Latin-1, extras. 'A' (65) gives 65 - 32 = 33, 0xE9
// gives 95 + 233 - 160 = 168, and the euro sign, at index 8 of the extras, gives 95 + 96 + 8 =
// 199.
int GlyphSet::slotOf(char32_t c) {
  if (c >= char32_t(kAsciiFirst) && c < char32_t(kAsciiFirst + kAsciiCount)) {
    return int(c) - kAsciiFirst;
  }
  if (c >= char32_t(kLatin1First) && c < char32_t(kLatin1First + kLatin1Count)) {
    return kAsciiCount + int(c) - kLatin1First;
  }
  for (std::size_t i = 0; i < kExtras.size(); ++i) {
    if (kExtras[i] == c) return kAsciiCount + kLatin1Count + int(i);
  }
  return -1;
}

// Inverse of slotOf for slots 0 to kCount - 1. The range is not checked, so a -1 from slotOf must
// not be passed on.
char32_t GlyphSet::codePointOf(int slot) {
  if (slot < kAsciiCount) return char32_t(kAsciiFirst + slot);
  if (slot < kAsciiCount + kLatin1Count) return char32_t(kLatin1First + slot - kAsciiCount);
  return kExtras[std::size_t(slot - kAsciiCount - kLatin1Count)];
}

float GlyphAtlas::kern(int previousSlot, int slot) const {
  // A previous slot of -1 marks the start of a line and gets no adjustment. The table covers ASCII
  // pairs alone; an atlas whose table has another size, such as an empty one, kerns nothing.
  if (previousSlot < 0 || previousSlot >= GlyphSet::kAsciiCount || slot >= GlyphSet::kAsciiCount ||
      kerning.size() != std::size_t(GlyphSet::kAsciiCount * GlyphSet::kAsciiCount)) {
    return 0.0f;
  }
  return float(kerning[std::size_t(previousSlot * GlyphSet::kAsciiCount + slot)]);
}

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++pos;
    return kReplacement;
  }
  // Catches a sequence cut off by the end of the text before the loop below would read past it.
  if (pos + std::size_t(length) > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + std::size_t(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are malformed too.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // The minimum is indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum of
  // 0x80, so it is rejected.
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += std::size_t(length);
  return cp;
}

// Closes the line holding the pending glyphs from lineStart_ up to, but not including, end. An
// empty range gives a line of width 0, which is how blank lines keep their height.
void TextLayout::finishLine(const GlyphAtlas& atlas, float scale, int end) {
  // Trailing spaces hang past the line's end: they neither count for its width nor push
  // a centred line to the left.
  float width = 0.0f;
  for (int i = end - 1; i >= lineStart_; --i) {
    const Pending& p = pending_[std::size_t(i)];
    if (p.space) continue;
    width = p.penX + atlas.glyphs[std::size_t(p.slot)].advance * scale;
    break;
  }
  lines_.push_back({lineStart_, end - lineStart_, width});
  lineStart_ = end;
}

void TextLayout::layout(const GlyphAtlas& atlas, std::span<const TextRun> runs,
                        const TextBox& box) {
  pending_.clear();
  lines_.clear();
  placed_.clear();
  lineStart_ = 0;
  size_ = Vector2(0.0f);
  const float scale = box.scale > 0.0f && std::isfinite(box.scale) ? box.scale : 1.0f;
  const float maxWidth = box.wrap && box.rect.width > 0.0f ? box.rect.width : kInfinity;

  float penX = 0.0f;
  int previous = -1;
  int wordStart = 0;  // first glyph after the last space of the current line
  bool any = false;
  for (const TextRun& run : runs) {
    std::size_t pos = 0;
    while (pos < run.text.size()) {
      char32_t c = decodeUtf8(run.text, pos);
      any = true;
      if (c == '\r') continue;
      if (c == '\n') {
        finishLine(atlas, scale, int(pending_.size()));
        wordStart = lineStart_;
        penX = 0.0f;
        previous = -1;
        continue;
      }
      if (c == '\t') c = ' ';
      int slot = GlyphSet::slotOf(c);
      if (slot < 0) slot = GlyphSet::kReplacementSlot;
      const float advance = atlas.glyphs[std::size_t(slot)].advance * scale;
      const bool space = c == ' ';
      penX += atlas.kern(previous, slot) * scale;
      const int end = int(pending_.size());
      // A space never causes a break, and a line without glyphs accepts one however wide it is, so
      // wrapping cannot produce endless empty lines.
      if (!space && end > lineStart_ && penX + advance > maxWidth) {
        // With advances of 10 and a width of 50, "aaa bbb" overflows at the second b (50 + 10 >
        // 50). The line closes after the space with width 30, the first b moves from 40 to 0, and
        // the second b lands at 10.
        if (wordStart > lineStart_) {
          // Carry the word begun after the last space over to a new line.
          finishLine(atlas, scale, wordStart);
          // When this glyph begins the word, nothing is carried but the glyph itself.
          const float shift = wordStart < end ? pending_[std::size_t(wordStart)].penX : penX;
          for (int i = wordStart; i < end; ++i) pending_[std::size_t(i)].penX -= shift;
          penX -= shift;
        }
        // Tested again because the carried part of the word may itself still be too wide for the
        // new line.
        if (penX + advance > maxWidth && end > lineStart_) {
          // One word wider than the box: break it where it overflows.
          finishLine(atlas, scale, end);
          wordStart = lineStart_;
          penX = 0.0f;
        }
      }
      pending_.push_back({penX, slot, space, run.color});
      penX += advance;
      if (space) wordStart = int(pending_.size());
      previous = slot;
    }
  }
  if (!any) return;
  finishLine(atlas, scale, int(pending_.size()));

  const float lineSkip = atlas.lineSkip * scale;
  // The last line adds its own height instead of a full skip: three lines with skip 20 and height
  // 18 make 58.
  const float blockHeight = float(lines_.size() - 1) * lineSkip + atlas.lineHeight() * scale;
  float widest = 0.0f;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  size_ = {widest, blockHeight};

  float top = box.rect.y;
  if (box.valign == TextVAlign::Middle) top += (box.rect.height - blockHeight) * 0.5f;
  if (box.valign == TextVAlign::Bottom) top += box.rect.height - blockHeight;
  // Whole pixels keep glyphs drawn at their atlas size crisp.
  top = std::round(top);
  const float alpha = clamp01(box.alpha);
  for (std::size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    float x = box.rect.x;
    if (box.align == TextAlign::Center) x += (box.rect.width - line.width) * 0.5f;
    if (box.align == TextAlign::Right) x += box.rect.width - line.width;
    x = std::round(x);
    const float y = top + float(li) * lineSkip;
    for (int i = line.first; i < line.first + line.count; ++i) {
      const Pending& p = pending_[std::size_t(i)];
      const GlyphInfo& g = atlas.glyphs[std::size_t(p.slot)];
      if (p.space || g.width <= 0.0f || g.height <= 0.0f) continue;
      placed_.push_back({x + p.penX + g.left * scale, y + g.top * scale, g.width * scale,
                         g.height * scale, g.u0, g.v0, g.u1, g.v1,
                         p.color.withAlpha(p.color.a * alpha)});
    }
  }
}

}  // namespace engine
