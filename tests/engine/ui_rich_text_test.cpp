// The colour tag of UI texts.

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Feeds marked-up strings to the parser and checks the runs it returns, each a begin and length
// into the source with an optional colour. Text between tags becomes runs, valid tags are left
// out, and malformed ones stay as visible text. A table covers the grammar, then come the nesting
// limit and random input. The last tests check how Text keeps its runs up to date and combines a
// tag's colour with its own alpha.
constexpr float kColorTolerance = 1e-6f;

// Holds the text itself instead of offsets, so the table stays readable. The test cuts the same
// piece out of the source to compare.
struct ExpectedRun {
  std::string text;
  // nullopt: the text's own colour.
  std::optional<Color> color;
};

struct RichCase {
  const char* name;
  std::string source;
  // In source order, with no entry for a valid tag. An empty list means the parser must return no
  // runs.
  std::vector<ExpectedRun> runs;
};

const Color kRed{1, 0, 0};
const Color kGreen{0, 1, 0};
const Color kBlue{0, 0, 1};
const Color kOrange{1, 165.0f / 255.0f, 0};

// Short hex digits are doubled: #f90 reads as FF 99 00, which is (1, 0.6, 0), and the 8 in #00f8
// becomes 88, or 136 / 255. A rejected tag does not split the text around it, so "a<color=nope>b"
// stays one run.
std::vector<RichCase> richCases() {
  return {
      {"empty", "", {}},
      {"plain", "Player 1 wins", {{"Player 1 wins", std::nullopt}}},
      {"one hex tag in the middle",
       "Score <color=#FF0000>12</color> pts",
       {{"Score ", std::nullopt}, {"12", kRed}, {" pts", std::nullopt}}},
      {"lower-case hex and an upper-case tag", "<COLOR=#00ff00>go</COLOR>", {{"go", kGreen}}},
      {"eight hex digits carry alpha",
       "<color=#0000FF80>half</color>",
       {{"half", Color(0, 0, 1, 128.0f / 255.0f)}}},
      {"named colours",
       "<color=orange>o</color><color=Blue>b</color>",
       {{"o", kOrange}, {"b", kBlue}}},
      {"quoted value", "<color=\"red\">r</color>", {{"r", kRed}}},
      {"nested tags restore the outer colour",
       "a<color=red>b<color=#00FF00>c</color>d</color>e",
       {{"a", std::nullopt}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", std::nullopt}}},
      {"an unclosed tag colours the rest", "x<color=blue>yz", {{"x", std::nullopt}, {"yz", kBlue}}},
      {"unknown name is plain text",
       "<color=purple>p</color>",
       {{"<color=purple>p</color>", std::nullopt}}},
      {"three hex digits are the short form",
       "<color=#f90>NEW</color> BEST",
       {{"NEW", Color(1.0f, 0.6f, 0.0f)}, {" BEST", std::nullopt}}},
      {"four hex digits carry a short alpha", "<color=#00f8>h</color>",
       {{"h", Color(0, 0, 1, 136.0f / 255.0f)}}},
      {"five hex digits is plain text", "<color=#12345>q", {{"<color=#12345>q", std::nullopt}}},
      {"non-hex digit is plain text", "<color=#GG0000>q", {{"<color=#GG0000>q", std::nullopt}}},
      {"no closing bracket is plain text", "<color=red", {{"<color=red", std::nullopt}}},
      {"closing tag with nothing open is plain text", "a</color>b", {{"a</color>b", std::nullopt}}},
      {"other tags and lone brackets are plain text",
       "<b>1 < 2</b> <",
       {{"<b>1 < 2</b> <", std::nullopt}}},
      {"a bad tag inside a good one stays in the coloured run",
       "<color=red>a<color=nope>b</color>",
       {{"a<color=nope>b", kRed}}},
      {"empty tags leave no empty runs", "<color=red></color>x", {{"x", std::nullopt}}},
  };
}

TEST(UiRichText, ParsesRunsAndColours) {
  // Shared by all cases, so parseRichText() must replace the old contents. If it appended, the
  // size check would fail from the second non-empty case on.
  std::vector<RichRun> runs;
  for (const RichCase& c : richCases()) {
    parseRichText(c.source, runs);
    // Must stop on a mismatch, as the loop indexes c.runs by the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const RichRun& run = runs[i];
      // Checked before substr(), which throws when begin is past the end and silently shortens a
      // run that is too long. In the first hex case "12" begins at 6 + 15 = 21, and " pts" at 31
      // ends at the source size, 35.
      ASSERT_LE(run.begin + run.length, c.source.size()) << c.name;
      EXPECT_EQ(c.source.substr(run.begin, run.length), c.runs[i].text) << c.name << " run " << i;
      EXPECT_EQ(run.hasColor, c.runs[i].color.has_value()) << c.name << " run " << i;
      // The check above does not stop the test, so both sides are tested again before the optional
      // is read.
      if (run.hasColor && c.runs[i].color) {
        const Color want = *c.runs[i].color;
        EXPECT_NEAR(run.color.r, want.r, kColorTolerance) << c.name;
        EXPECT_NEAR(run.color.g, want.g, kColorTolerance) << c.name;
        EXPECT_NEAR(run.color.b, want.b, kColorTolerance) << c.name;
        EXPECT_NEAR(run.color.a, want.a, kColorTolerance) << c.name;
      }
    }
  }
}

TEST(UiRichText, NestingDeeperThanTheLimitIsPlainText) {
  std::string source;
  // Opens one tag more than the limit and closes none. The last tag becomes text and joins the x
  // in a single run.
  for (int i = 0; i < kMaxRichTextDepth + 1; ++i) source += "<color=red>";
  source += "x";
  std::vector<RichRun> runs;
  parseRichText(source, runs);
  ASSERT_EQ(runs.size(), 1u);
  // The tag past the limit is shown; the ones inside it are honoured.
  EXPECT_EQ(source.substr(runs[0].begin, runs[0].length), "<color=red>x");
  EXPECT_TRUE(runs[0].hasColor);
}

TEST(UiRichText, RandomTagSoupNeverLeavesTheString) {
  // Fragments of tags glued at random: every run must be non-empty and lie inside the
  // source, in order, without overlapping.
  const char* pieces[] = {"<",     ">",           "</color>",    "<color=",   "#FF0000", "#12",
                          "red",   "<color=red>", "\"",          "#00FF00AA", "x",       "</",
                          "color", "=",           "<color=#zz>", "é"};
  // The fixed seed gives the same sequence on each run, so a failing string can be reproduced.
  std::mt19937 random(1234);
  std::vector<RichRun> runs;
  for (int trial = 0; trial < 2000; ++trial) {
    std::string source;
    // Between 0 and 11 pieces, so the empty string is tried too.
    const int count = int(random() % 12);
    for (int i = 0; i < count; ++i) source += pieces[random() % std::size(pieces)];
    parseRichText(source, runs);
    std::size_t previousEnd = 0;
    for (const RichRun& run : runs) {
      EXPECT_GT(run.length, 0u) << source;
      // Gaps between runs are allowed, since that is where the tags were. Only going back over
      // earlier text is an error.
      EXPECT_GE(run.begin, previousEnd) << source;
      EXPECT_LE(run.begin + run.length, source.size()) << source;
      previousEnd = run.begin + run.length;
    }
  }
}

TEST(UiRichText, TextParsesOnlyWhenItChanges) {
  Text text("Hi <color=red>there</color>");
  ASSERT_EQ(text.runs().size(), 2u);
  // Points into the run storage and is only compared, never read, because later changes to the
  // text may move that storage.
  const RichRun* storage = text.runs().data();
  text.setText("Hi <color=red>there</color>");
  EXPECT_EQ(text.runs().data(), storage);
  EXPECT_EQ(text.runs().size(), 2u);

  text.setText("plain");
  ASSERT_EQ(text.runs().size(), 1u);
  EXPECT_FALSE(text.runs()[0].hasColor);

  text.setText("<color=blue>b</color>");
  // With tags switched off, the whole source is one run of 21 characters, markup included.
  // Switching them on again must parse the unchanged string anew and leave just the "b".
  text.setRichText(false);
  ASSERT_EQ(text.runs().size(), 1u);
  EXPECT_EQ(text.runs()[0].length, text.text().size());
  text.setRichText(true);
  ASSERT_EQ(text.runs().size(), 1u);
  EXPECT_EQ(text.runs()[0].length, 1u);
}

TEST(UiRichText, RunColourFollowsTheTextAlpha) {
  Text text("a<color=#FF000080>b</color>");
  text.color = Color(0.2f, 0.3f, 0.4f, 0.5f);
  ASSERT_EQ(text.runs().size(), 2u);
  // A run without a tag takes the text's colour unchanged, so an exact comparison works.
  EXPECT_EQ(text.runColor(text.runs()[0]), text.color);
  // The tag replaces red, green and blue but its alpha is multiplied by the text's: 0.5 * 128 /
  // 255 is about 0.251. Fading the text therefore fades its coloured parts too.
  const Color tagged = text.runColor(text.runs()[1]);
  EXPECT_NEAR(tagged.r, 1.0f, kColorTolerance);
  EXPECT_NEAR(tagged.g, 0.0f, kColorTolerance);
  EXPECT_NEAR(tagged.a, 0.5f * 128.0f / 255.0f, kColorTolerance);
}

}  // namespace
}  // namespace engine
