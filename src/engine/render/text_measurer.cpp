/*
 * Measures a string by running the same layout that drawing uses and returning the size of the
 * resulting block.
 */
#include "engine/render/text_measurer.h"

#include <span>

#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"

namespace engine {

TextMeasurer::TextMeasurer()
    : fonts_(std::make_unique<FontLibrary>()), layout_(std::make_unique<TextLayout>()) {}

// Defined here because unique_ptr needs the complete FontLibrary and TextLayout types to delete
// them.
TextMeasurer::~TextMeasurer() = default;

bool TextMeasurer::available() {
  float scale = 1.0f;
  return fonts_->atlas(18.0f, false, scale) != nullptr;
}

Vector2 TextMeasurer::measure(std::string_view text, float pixelSize, bool bold,
                              float wrapWidth) {
  float scale = 1.0f;
  const GlyphAtlas* atlas = fonts_->atlas(pixelSize, bold, scale);
  if (atlas == nullptr) return Vector2(0.0f);
  const TextRun run{text, Color::white()};
  TextBox box;
  // A NaN width fails the comparison as well, so it is measured as unwrapped.
  box.rect.width = wrapWidth > 0.0f ? wrapWidth : 0.0f;
  box.scale = scale;
  box.wrap = wrapWidth > 0.0f;
  layout_->layout(*atlas, std::span<const TextRun>(&run, 1), box);
  return layout_->size();
}

}  // namespace engine
