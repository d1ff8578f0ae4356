#pragma once
// A string drawn in a UI rect, optionally coloured in parts by the rich-text colour tag.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_draw_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string_view content) { setText(content); }

  // The source string, tags included. Parsed into runs here, only when it changes.
  void setText(std::string_view content);
  [[nodiscard]] const std::string& text() const { return text_; }
  // With rich text off the whole string is one run in `color`, tags shown as typed.
  void setRichText(bool enabled);
  [[nodiscard]] bool richText() const { return richText_; }
  // The runs of the current text; `begin`/`length` index text(). Valid until the text or
  // the rich-text flag changes.
  [[nodiscard]] const std::vector<RichRun>& runs() const { return runs_; }
  // The colour a run is drawn in (before canvas groups): a tag's colour with its alpha
  // multiplied by `color`'s alpha, so fading the text fades every run; else `color`.
  [[nodiscard]] Color runColor(const RichRun& run) const;
  // Changes whenever the text or the rich-text flag does.
  [[nodiscard]] std::uint32_t revision() const { return revision_; }

  // The canvas's last answer to "how large may this text be drawn in this box", kept so a
  // text that does not change is measured once, not every frame.
  struct FitMemo {
    std::uint32_t revision = ~0u;
    Vector2 box{-1.0f, -1.0f};
    float designed = -1.0f;
    float scale = -1.0f;
    float fitted = 0.0f;
  };
  mutable FitMemo fitMemo;

  Color color = Color::white();
  float fontSize = 24.0f;  // canvas units; drawn at fontSize * the canvas scale
  bool bold = false;
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool wrap = true;
  // Off by default, so labels over the board never stop a touch meant for the game;
  // a label inside a button needs no hit of its own (the button's image takes it).
  bool raycastTarget = false;

 private:
  void parse();

  std::string text_;
  std::uint32_t revision_ = 0;
  bool richText_ = true;
  std::vector<RichRun> runs_;
};

}  // namespace engine
