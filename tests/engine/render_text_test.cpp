// Text layout on a made-up monospaced atlas (so every expected position is exact), UTF-8
// decoding, and the atlases built from the real typeface.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"

namespace engine {
namespace {

// Every glyph advances 10 px and is an 8 x 12 bitmap 1 px right of the pen, 3 px below
// the line's top; lines are 16 px high (12 + 4) and 20 px apart.
GlyphAtlas monospaced() {
  GlyphAtlas a;
  a.pixelSize = 16;
  a.ascent = 12;
  a.descent = 4;
  a.lineSkip = 20;
  // The last four values are the texture rectangle, here the whole atlas; layout positions do not
  // depend on it.
  for (GlyphInfo& g : a.glyphs) g = {10, 1, 3, 8, 12, 0, 0, 1, 1};
  // A space still advances the pen by 10 but has no bitmap, so it adds no entry to the drawn
  // glyphs: "aaa bbb ccc" yields nine, not eleven.
  a.glyphs[std::size_t(GlyphSet::slotOf(' '))].width = 0;
  a.kerning.assign(std::size_t(GlyphSet::kAsciiCount * GlyphSet::kAsciiCount), 0);
  // The table is flat, with the left glyph choosing the row and the right one the column. Only A
  // followed by V is tightened; V followed by A stays at 0.
  a.kerning[std::size_t(GlyphSet::slotOf('A') * GlyphSet::kAsciiCount + GlyphSet::slotOf('V'))] =
      -3;
  return a;
}

struct Laid {
  int lines;
  Vector2 size;
  std::vector<float> xs;  // left edge of each drawn glyph
  std::vector<float> ys;  // top edge
};

// Lays out a single run and copies the results into plain values, so the layout and a defaulted
// temporary atlas may go away afterwards.
Laid lay(const std::string& text, const TextBox& box, const GlyphAtlas& atlas = monospaced()) {
  TextLayout layout;
  const TextRun run{text, Color::white()};
  layout.layout(atlas, std::span<const TextRun>(&run, 1), box);
  Laid l{layout.lineCount(), layout.size(), {}, {}};
  for (const PlacedGlyph& g : layout.glyphs()) {
    l.xs.push_back(g.x);
    l.ys.push_back(g.y);
  }
  return l;
}

TextBox boxAt(TextAlign align = TextAlign::Left, TextVAlign valign = TextVAlign::Top,
              float width = 200, bool wrap = true) {
  TextBox b;
  // With this rect a left, top-aligned first glyph lands at x = 100 + 1 and y = 50 + 3.
  b.rect = {100, 50, width, 40};
  b.align = align;
  b.valign = valign;
  b.wrap = wrap;
  return b;
}

TEST(RenderText, LayoutPlacesLinesAndGlyphsExactly) {
  struct Case {
    const char* what;
    std::string text;
    TextBox box;
    int lines;
    // Width is that of the widest line without its trailing spaces; height is 16 for the first
    // line plus 20 for each further one, so three lines make 56.
    Vector2 size;
    std::vector<float> xs;
    std::vector<float> ys;
  };
  // Alignment moves each line by its own width: centred "ab" starts at 100 + (200 - 20) / 2 = 190,
  // and the bearing makes 191. Bottom gives 50 + 40 - 16 + 3 = 77. At width 75, "aaa bbb" takes 70
  // and fits, while adding " ccc" would take 110. At width 35 three glyphs fit and a fourth would
  // need 40. In "AVA" the kerning pulls V from 111 to 108 and the last A along with it.
  const Case cases[] = {
      {"one line", "abc", boxAt(), 1, {30, 16}, {101, 111, 121}, {53, 53, 53}},
      {"centred", "ab", boxAt(TextAlign::Center), 1, {20, 16}, {191, 201}, {53, 53}},
      {"right", "ab", boxAt(TextAlign::Right), 1, {20, 16}, {281, 291}, {53, 53}},
      {"middle", "a", boxAt(TextAlign::Left, TextVAlign::Middle), 1, {10, 16}, {101}, {65}},
      {"bottom", "a", boxAt(TextAlign::Left, TextVAlign::Bottom), 1, {10, 16}, {101}, {77}},
      {"trailing spaces hang", "ab   ", boxAt(TextAlign::Right), 1, {20, 16}, {281, 291}, {53, 53}},
      {"word carried to the next line",
       "aaa bbb ccc",
       boxAt(TextAlign::Left, TextVAlign::Top, 75),
       2,
       {70, 36},
       {101, 111, 121, 141, 151, 161, 101, 111, 121},
       {53, 53, 53, 53, 53, 53, 73, 73, 73}},
      {"long word broken where it overflows",
       "abcdefg",
       boxAt(TextAlign::Left, TextVAlign::Top, 35),
       3,
       {30, 56},
       {101, 111, 121, 101, 111, 121, 101},
       {53, 53, 53, 73, 73, 73, 93}},
      {"explicit line break",
       "a\nbb",
       boxAt(TextAlign::Center),
       2,
       {20, 36},
       {196, 191, 201},
       {53, 73, 73}},
      {"no wrap overflows",
       "aaa bbb ccc",
       boxAt(TextAlign::Left, TextVAlign::Top, 35, false),
       1,
       {110, 16},
       {101, 111, 121, 141, 151, 161, 181, 191, 201},
       std::vector<float>(9, 53)},
      {"kerned pair", "AVA", boxAt(), 1, {27, 16}, {101, 108, 118}, {53, 53, 53}},
      {"empty", "", boxAt(), 0, {0, 0}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Laid l = lay(c.text, c.box);
    EXPECT_EQ(l.lines, c.lines);
    EXPECT_EQ(l.size, c.size);
    // Exact comparison works because the metrics and offsets are small whole numbers; it also
    // catches a wrong number of glyphs.
    EXPECT_EQ(l.xs, c.xs);
    EXPECT_EQ(l.ys, c.ys);
  }
}

TEST(RenderText, RunsKeepTheirColoursAndScaleMultipliesMetrics) {
  const GlyphAtlas atlas = monospaced();
  const TextRun runs[] = {{"ab", Color(1, 0, 0)}, {"c", Color(0, 1, 0, 0.5f)}};
  TextBox box = boxAt();
  box.scale = 2.0f;
  box.alpha = 0.5f;
  TextLayout layout;
  layout.layout(atlas, runs, box);
  ASSERT_EQ(layout.glyphs().size(), 3u);
  // The box's alpha multiplies each run's own: 1 * 0.5 here, and 0.5 * 0.5 = 0.25 for the second
  // run.
  EXPECT_EQ(layout.glyphs()[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(layout.glyphs()[2].color, Color(0, 1, 0, 0.25f));
  // Box left, plus one advance of 10 * 2, plus the bearing of 1 * 2. The box position itself is
  // not scaled.
  EXPECT_FLOAT_EQ(layout.glyphs()[1].x, 100 + 20 + 2);
  EXPECT_FLOAT_EQ(layout.glyphs()[2].width, 16.0f);
  EXPECT_EQ(layout.size(), Vector2(60, 32));
}

// Once its buffers have grown, laying out the same text again reuses them.
TEST(RenderText, RepeatedLayoutReusesItsBuffers) {
  const GlyphAtlas atlas = monospaced();
  const TextRun run{"the quick brown fox jumps over the lazy dog", Color::white()};
  TextLayout layout;
  layout.layout(atlas, std::span<const TextRun>(&run, 1),
                boxAt(TextAlign::Center, TextVAlign::Middle, 90));
  // The address of the glyph array after the first layout; a reallocation in the loop would
  // normally move it.
  const PlacedGlyph* first = layout.glyphs().data();
  for (int i = 0; i < 10; ++i) {
    layout.layout(atlas, std::span<const TextRun>(&run, 1),
                  boxAt(TextAlign::Center, TextVAlign::Middle, 90));
  }
  EXPECT_EQ(layout.glyphs().data(), first);
  // A 90 px line holds at most nine glyphs and the text has 43 characters, so this makes sure that
  // wrapped text was measured.
  EXPECT_GT(layout.lineCount(), 3);
}

TEST(RenderText, Utf8DecodingReplacesMalformedBytesOneAtATime) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string expected;
  };
  // Each byte of a bad sequence becomes its own U+FFFD: the overlong C0 AF gives two, the
  // surrogate ED A0 80 three. A good one combines its payload bits, so C3 A9 is (3 << 6) + 0x29 =
  // E9. Some literals are split because a following "a" or "b" would be read as part of the hex
  // escape.
  const Case cases[] = {
      {"ascii", "Ab", U"Ab"},
      {"latin-1 and euro", "\xC3\xA9\xE2\x82\xAC", U"\u00E9\u20AC"},
      {"four bytes", "\xF0\x9F\x8E\xB2", U"\U0001F3B2"},
      {"stray continuation",
       "\x80"
       "a",
       U"\uFFFDa"},
      {"truncated", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"invalid lead",
       "\xFF"
       "b",
       U"\uFFFDb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u32string out;
    // decodeUtf8 moves pos past what it consumed; the loop ends only because even a malformed byte
    // moves it on.
    std::size_t pos = 0;
    while (pos < c.bytes.size()) out.push_back(decodeUtf8(c.bytes, pos));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(RenderText, CharactersOutsideTheSetAreDrawnAsQuestionMarks) {
  EXPECT_EQ(GlyphSet::slotOf(U'\U0001F3B2'), -1);
  EXPECT_EQ(GlyphSet::codePointOf(GlyphSet::kReplacementSlot), U'?');
  // Each slot must map to a code point that maps back to it, so no two slots can share a
  // character.
  for (int slot = 0; slot < GlyphSet::kCount; ++slot) {
    EXPECT_EQ(GlyphSet::slotOf(GlyphSet::codePointOf(slot)), slot);
  }
  const Laid l =
      lay("a\xF0\x9F\x8E\xB2"
          "b",
          boxAt());
  // Six bytes but three glyphs: the four-byte character takes one cell. As all cells are alike,
  // this checks the spacing, not which glyph was chosen.
  EXPECT_EQ(l.xs, (std::vector<float>{101, 111, 121}));
}

// The atlases made from the installed typeface. Skipped when it is not installed.
class RenderFont : public ::testing::Test {
 protected:
  void SetUp() override {
    float scale = 0;
    if (fonts_.atlas(18, false, scale) == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // Built anew for each test, so atlases made by one test do not count towards another's bound.
  FontLibrary fonts_;
};

TEST_F(RenderFont, AtlasesHoldRealGlyphsPerSizeAndWeight) {
  float scale = 0;
  const GlyphAtlas* regular = fonts_.atlas(24, false, scale);
  ASSERT_NE(regular, nullptr);
  EXPECT_FLOAT_EQ(scale, 1.0f);
  const GlyphAtlas* bold = fonts_.atlas(24, true, scale);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(regular, bold);
  const GlyphInfo& a = regular->glyphs[std::size_t(GlyphSet::slotOf('A'))];
  EXPECT_GT(a.advance, 10.0f);
  EXPECT_GT(a.width, 10.0f);
  EXPECT_GT(a.height, 10.0f);
  EXPECT_GT(regular->lineSkip, 24.0f);
  EXPECT_GT(bold->glyphs[std::size_t(GlyphSet::slotOf('W'))].advance,
            regular->glyphs[std::size_t(GlyphSet::slotOf('W'))].advance);
  // The glyph's rectangle in the atlas has ink in it.
  int ink = 0;
  // Turns the texture rectangle back into pixels and counts those more than half covered, so an
  // empty or misplaced rectangle fails.
  for (int y = int(a.v0 * regular->height); y < int(a.v1 * regular->height); ++y)
    for (int x = int(a.u0 * regular->width); x < int(a.u1 * regular->width); ++x)
      ink += regular->alpha[std::size_t(y * regular->width + x)] > 128 ? 1 : 0;
  EXPECT_GT(ink, 20);
  EXPECT_NE(regular->kern(GlyphSet::slotOf('T'), GlyphSet::slotOf('o')), 0.0f);
  // An accented letter beyond ASCII has a slot of its own with a real advance.
  EXPECT_EQ(regular->glyphs[std::size_t(GlyphSet::slotOf(U'\u00E9'))].advance > 0, true);
}

TEST_F(RenderFont, NearbySizesShareAnAtlasAndTheirNumberIsBounded) {
  float scale = 0;
  const GlyphAtlas* exact = fonts_.atlas(20, false, scale);
  const GlyphAtlas* near = fonts_.atlas(20.3f, false, scale);
  EXPECT_EQ(exact, near);
  // The size 20 atlas serves 20.3, and the caller makes up the difference by drawing at 1.015
  // times.
  EXPECT_FLOAT_EQ(scale, 20.3f / 20.0f);
  // An animated size passes through many values; atlases stop growing at the bound.
  for (int size = 10; size < 100; ++size)
    ASSERT_NE(fonts_.atlas(float(size), false, scale), nullptr);
  // Ninety sizes were requested and each got an atlas, yet the number held stays within the limit.
  EXPECT_LE(fonts_.atlasCount(), FontLibrary::kMaxAtlases);
  const GlyphAtlas* huge = fonts_.atlas(1000, false, scale);
  ASSERT_NE(huge, nullptr);
  // Whatever pixel size the atlas was built at, multiplying it by scale must give back the
  // requested 1000.
  EXPECT_NEAR(scale * float(huge->pixelSize), 1000.0f, 1e-3f);
}

TEST(RenderFontMissing, AMissingFontGivesNoAtlas) {
  FontLibrary fonts(FontFiles{"/nonexistent/regular.ttf", "/nonexistent/bold.ttf"});
  float scale = 0;
  EXPECT_EQ(fonts.atlas(18, false, scale), nullptr);
  EXPECT_EQ(fonts.atlas(18, true, scale), nullptr);
  // Asked after both weights have failed to load, so neither file can make the library count as
  // available.
  EXPECT_FALSE(fonts.available());
}

}  // namespace
}  // namespace engine
