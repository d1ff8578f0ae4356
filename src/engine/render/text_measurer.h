#pragma once
// Measures text in the UI typeface without a window: what the canvas asks before it grows
// a text, so the text still fits its box.

#include <memory>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class FontLibrary;
class TextLayout;

class TextMeasurer {
 public:
  TextMeasurer();
  ~TextMeasurer();
  TextMeasurer(const TextMeasurer&) = delete;
  TextMeasurer& operator=(const TextMeasurer&) = delete;

  // Width and height in pixels of text at pixelSize, wrapped within wrapWidth (0: one
  // line). A typeface that cannot be read measures every text as nothing (0, 0).
  [[nodiscard]] Vector2 measure(std::string_view text, float pixelSize, bool bold,
                                float wrapWidth);
  // False when the typeface cannot be read: then measuring tells nothing.
  [[nodiscard]] bool available();

 private:
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextLayout> layout_;
};

}  // namespace engine
