/*
 * Cuts the string into coloured runs and raises the revision only when the text or the rich-text
 * flag really changes; an equal value returns early.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::setText(std::string_view content) {
  if (content == text_) return;
  text_.assign(content.data(), content.size());
  parse();
}

void Text::setRichText(bool enabled) {
  if (enabled == richText_) return;
  richText_ = enabled;
  parse();
}

Color Text::runColor(const RichRun& run) const {
  if (!run.hasColor) return color;
  // A tag alpha of 0.8 in a text faded to 0.5 gives 0.4.
  return run.color.withAlpha(run.color.a * color.a);
}

void Text::parse() {
  ++revision_;
  if (richText_) {
    parseRichText(text_, runs_);
    return;
  }
  runs_.clear();
  if (!text_.empty()) runs_.push_back(RichRun{0, text_.size(), false, Color::white()});
}

}  // namespace engine
