// The text-size setting as the canvas applies it: texts drawn larger where their box has
// room, never beyond it, never below their designed size, measured once while nothing
// changes.

#include "engine/scene/scene.h"
#include "engine/ui/ui_builders.h"
#include "engine/ui/ui_dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

using ui::Anchors;

// A typeface of square glyphs: every character is as wide as the size, a line as tall,
// and a wrapped text breaks between words at the wrap width.
Vector2 squareGlyphs(std::string_view text, float px, bool /*bold*/, float wrapWidth) {
  if (wrapWidth <= 0.0f) return {float(text.size()) * px, px};
  float lineWidth = 0.0f, widest = 0.0f;
  int lines = 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const float word = float(end - start) * px;
    const float withWord = lineWidth > 0.0f ? lineWidth + px + word : word;
    if (lineWidth > 0.0f && withWord > wrapWidth) {
      ++lines;
      lineWidth = word;
    } else {
      lineWidth = withWord;
    }
    widest = std::max(widest, lineWidth);
    start = end + 1;
  }
  return {widest, float(lines) * px};
}

struct Fixture {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  int measured = 0;
  UiDrawList list;

  Fixture() {
    canvas.setScreenSize(1280, 720);  // one pixel per canvas unit
    canvas.setTextMeasure([this](std::string_view t, float px, bool bold, float wrap) {
      ++measured;
      return squareGlyphs(t, px, bold, wrap);
    });
  }
  Text& text(std::string_view content, Vector2 box, bool wrap = false) {
    Text& t = ui::makeText(canvas.gameObject(), "T", Anchors::pinned(ui::point::centre, box),
                           content, 20.0f);
    t.wrap = wrap;
    return t;
  }
  float drawnSize() {
    canvas.buildDrawList(list);
    return list.commands.at(0).fontSize;
  }
};

TEST(CanvasTextScale, TextsGrowAsFarAsTheirBoxAllows) {
  struct Case {
    const char* what;
    std::string text;
    Vector2 box;
    bool wrap;
    float scale;
    float low, high;  // the drawn size, within
  };
  const Case cases[] = {
      {"room for all of it", "OK", {400, 100}, false, 1.5f, 30.0f, 30.0f},
      {"as designed", "OK", {400, 100}, false, 1.0f, 20.0f, 20.0f},
      {"a box that fits only the designed size", "ABCDEFGHIJ", {205, 40}, false, 1.5f, 20.0f,
       20.0f},
      // Ten characters in 260: at most 24.7 with the room kept spare; of the sizes tried
      // on the way down from 30 (30, 28, 27, 26, 25, 23, ...) the first that fits is 23.
      {"part of the way", "ABCDEFGHIJ", {260, 60}, false, 1.5f, 23.0f, 23.0f},
      {"a wrapped text that would need a second line", "AB CD EF", {170, 30}, true, 1.5f, 20.0f,
       20.0f},
      {"a wrapped text with room below", "AB CD EF", {170, 200}, true, 1.5f, 30.0f, 30.0f},
      {"scale clamped to twice", "OK", {400, 100}, false, 3.0f, 40.0f, 40.0f},
      {"a scale below one is one", "OK", {400, 100}, false, 0.5f, 20.0f, 20.0f},
      {"NaN is one", "OK", {400, 100}, false, std::numeric_limits<float>::quiet_NaN(), 20.0f,
       20.0f},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.text(c.text, c.box, c.wrap);
    f.canvas.setTextScale(c.scale);
    const float size = f.drawnSize();
    EXPECT_GE(size, c.low) << c.what;
    EXPECT_LE(size, c.high) << c.what;
    // Whatever size was chosen, the text fits its box at it (or is at its designed size).
    if (size > 20.0f) {
      const Vector2 used = squareGlyphs(c.text, size, false, c.wrap ? c.box.x : 0.0f);
      EXPECT_LE(used.x, c.box.x) << c.what;
      EXPECT_LE(used.y, c.box.y) << c.what;
    }
  }
}

TEST(CanvasTextScale, WithoutAMeasureTextsKeepTheirDesignedSize) {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  canvas.setScreenSize(1280, 720);
  ui::makeText(canvas.gameObject(), "T", Anchors::pinned(ui::point::centre, {400, 100}), "OK",
               20.0f);
  canvas.setTextScale(1.5f);
  UiDrawList list;
  canvas.buildDrawList(list);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_FLOAT_EQ(list.commands[0].fontSize, 20.0f);
}

TEST(CanvasTextScale, MeasuresOnceUntilTheTextOrItsBoxChanges) {
  Fixture f;
  Text& t = f.text("ABCDEFGHIJ", {260, 60});
  f.canvas.setTextScale(1.5f);
  EXPECT_FLOAT_EQ(f.drawnSize(), 23.0f);
  const int first = f.measured;
  EXPECT_GT(first, 0);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(f.drawnSize(), 23.0f);
  EXPECT_EQ(f.measured, first);
  // A shorter text has room to grow all the way, at once.
  t.setText("ABC");
  EXPECT_FLOAT_EQ(f.drawnSize(), 30.0f);
  EXPECT_GT(f.measured, first);
  // The same size again costs no measuring; a smaller window shrinks the box and does.
  const int second = f.measured;
  f.canvas.setTextScale(1.0f);
  EXPECT_FLOAT_EQ(f.drawnSize(), 20.0f);
  f.canvas.setTextScale(1.5f);
  EXPECT_FLOAT_EQ(f.drawnSize(), 30.0f);
  EXPECT_EQ(f.measured, second);
}

TEST(CanvasTextScale, TheUiDumpReportsTheSizeTheTextIsDrawnAt) {
  Fixture f;
  f.text("OK", {400, 100});
  f.canvas.setTextScale(1.25f);
  f.canvas.updateLayout();
  JsonWriter out;
  writeUiTree(f.canvas, out);
  EXPECT_NE(out.str().find("\"fontPx\":25"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace engine
