#pragma once
// A one-line text the player types into. A click focuses it; while focused it takes the
// frame's typed text, backspaces and enter from EventSystem::process(). Enter, or a press
// anywhere else, ends the edit.

#include "engine/ui/selectable.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Text;

class InputField : public Selectable {
 public:
  [[nodiscard]] SelectableKind kind() const override { return SelectableKind::InputField; }

  [[nodiscard]] const std::string& text() const { return text_; }
  // Control characters and broken UTF-8 are dropped and the rest cut to the character
  // limit (whole characters). With notify, onValueChanged is
  // called now, before returning, if the text changed.
  void setText(std::string_view content, bool notify = true);
  [[nodiscard]] bool isFocused() const { return focused_; }

  // Shows the text (rich text off, so typed tags stay plain), with a caret while focused.
  // Not owned; a text of the same scene.
  Text* textComponent = nullptr;
  // Shown while the text is empty and the field is not focused. Not owned.
  Text* placeholder = nullptr;
  // The most characters (UTF-8 code points) the text may hold; 0: no limit.
  int characterLimit = 0;
  // On: the first edit after focusing replaces the whole text (as if it were selected).
  bool selectAllOnFocus = true;
  // After the frame's typing changed the text (once per frame), and from setText.
  std::function<void(const std::string&)> onValueChanged;
  // When an edit ends (enter, a press elsewhere, the field hidden or disabled).
  std::function<void(const std::string&)> onEndEdit;

  // The caret shown after the text while focused.
  static constexpr std::string_view kCaret = "|";

 protected:
  void refreshVisuals(bool interactableNow) override;

 private:
  friend class EventSystem;
  void setFocused(bool focused);
  // Backspaces first, then the typed text (control characters and broken UTF-8
  // dropped), up to the limit. Whether the text changed.
  bool edit(int backspaces, std::string_view typed);
  void showText();

  std::string text_;
  std::string shown_;
  bool focused_ = false;
  bool replaceOnEdit_ = false;
  bool shownDirty_ = true;
  // The parts the text was last shown on; a newly assigned part is refreshed at once.
  const Text* shownOn_ = nullptr;
  const Text* placeholderShownOn_ = nullptr;
};

}  // namespace engine
