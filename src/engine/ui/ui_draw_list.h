#pragma once
// What the UI canvas asks the renderer to draw each frame, in back-to-front order.
// The canvas fills it; the renderer only reads it. Every pointer in a command stays
// valid until the canvas builds the next list (text views point into the canvas's texts).

#include "engine/core/image.h"
#include "engine/core/math.h"

#include <string_view>
#include <vector>

namespace engine {

struct ScreenRect {
  // Window pixels, origin at the top-left corner, y downwards.
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// One run of text in a single colour (the rich-text colour tag splits a string into runs).
struct TextRun {
  std::string_view text;
  Color color;
};

struct UiDrawCommand {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  ScreenRect rect;
  // Pixels outside this rectangle are not drawn (scroll views, masks).
  ScreenRect clip;
  // Quad: tint (multiplied with the sprite) including the canvas-group alpha.
  Color color;
  // Quad: nullptr draws a solid (optionally rounded) rectangle.
  const Sprite* sprite = nullptr;
  float cornerRadius = 0.0f;  // pixels
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;  // 0 .. 1
  bool fillFromEnd = false;  // right-to-left, top-to-bottom, or counter-clockwise
  // Quad: rotation about the rect centre, degrees clockwise on screen.
  float rotation = 0.0f;

  // Text: runs[firstRun .. firstRun + runCount) of the list, laid out one after the
  // other, wrapped to rect.width when wrap is set.
  int firstRun = 0;
  int runCount = 0;
  float fontSize = 18.0f;  // pixels
  bool bold = false;
  bool wrap = true;
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  float alpha = 1.0f;  // multiplies every run's colour
};

struct UiDrawList {
  std::vector<UiDrawCommand> commands;
  std::vector<TextRun> runs;  // indexed by UiDrawCommand::firstRun
  void clear() {
    commands.clear();
    runs.clear();
  }
};

}  // namespace engine
