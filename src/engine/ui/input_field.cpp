/*
 * Holds the text of an input field as filtered UTF-8 and copies it to the components that display
 * it. Both setText() and edit() add characters through appendTyped(), so the same filter and limit
 * apply to each. They only mark the display as dirty; showText() updates it on the next
 * refreshVisuals(). edit() calls no handler and returns whether the text changed, while setText()
 * can notify by itself.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/text.h"

#include <cstdint>

namespace engine {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The length of the well-formed UTF-8 character at the start of s, or 0.
std::size_t utf8Length(std::string_view s) {
  // Reads the first byte unchecked, so s must not be empty; appendTyped() calls this only while
  // input remains.
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  if (lead < 0x80u) return 1;
  if ((lead & 0xE0u) == 0xC0u) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0u) == 0xE0u) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if ((lead & 0xF8u) == 0xF0u) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (!isContinuation(byte)) return 0;
    // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
    // 0xE9.
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  // Over-long forms, surrogates and values past U+10FFFF are not characters.
  static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length. C0 80 decodes to 0, below the 0x80 a two-byte form must reach,
  // so it is refused.
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFFu ||
      (codePoint >= 0xD800u && codePoint <= 0xDFFFu)) {
    return 0;
  }
  return length;
}

std::size_t countCharacters(std::string_view s) {
  std::size_t count = 0;
  for (char c : s) {
    if (!isContinuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

// Removes the trailing continuation bytes and then the lead byte, so E2 82 AC goes as one
// character.
void popCharacter(std::string& s) {
  while (!s.empty() && isContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

// Appends the characters of `typed` that are printable, well-formed UTF-8 and fit the
// limit (0: none).
void appendTyped(std::string& text, std::string_view typed, int limit) {
  std::size_t count = countCharacters(text);
  while (!typed.empty()) {
    const std::size_t length = utf8Length(typed);
    if (length == 0) {
      // Skips a single byte, so decoding picks up again at the next well-formed character.
      typed.remove_prefix(1);
      continue;
    }
    const auto first = static_cast<unsigned char>(typed[0]);
    const bool control = length == 1 && (first < 0x20u || first == 0x7Fu);
    if (!control) {
      // A limit of 5 with 4 characters present takes only the "a" of "ab".
      if (limit > 0 && count >= std::size_t(limit)) break;
      text.append(typed.data(), length);
      ++count;
    }
    typed.remove_prefix(length);
  }
}

}  // namespace

// The filtered copy is compared with the current text, so content that differs only in dropped
// characters neither redraws nor notifies. Building it separately also lets content be a view of
// text_ itself.
void InputField::setText(std::string_view content, bool notify) {
  std::string cut;
  cut.reserve(content.size());
  appendTyped(cut, content, characterLimit);
  if (cut == text_) return;
  text_ = std::move(cut);
  shownDirty_ = true;
  if (notify) detail::invokeReplaceable(onValueChanged, text_);
}

void InputField::setFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  replaceOnEdit_ = focused && selectAllOnFocus;
  shownDirty_ = true;
}

bool InputField::edit(int backspaces, std::string_view typed) {
  const bool hasTyping = !typed.empty();
  if (backspaces <= 0 && !hasTyping) return false;
  bool changed = false;
  // With "abc" selected, one backspace and a typed "x", the text is cleared, the backspace is used
  // up and "x" remains.
  if (replaceOnEdit_) {
    replaceOnEdit_ = false;
    changed = !text_.empty();
    text_.clear();
    // Clearing the selection is what the first backspace does.
    if (backspaces > 0) --backspaces;
  }
  for (int i = 0; i < backspaces && !text_.empty(); ++i) {
    popCharacter(text_);
    changed = true;
  }
  const std::size_t before = text_.size();
  appendTyped(text_, typed, characterLimit);
  // Appending can only lengthen the text, so comparing sizes is enough here.
  changed = changed || text_.size() != before;
  if (changed) shownDirty_ = true;
  return changed;
}

void InputField::showText() {
  if (!shownDirty_ && shownOn_ == textComponent && placeholderShownOn_ == placeholder) return;
  shownDirty_ = false;
  shownOn_ = textComponent;
  placeholderShownOn_ = placeholder;
  if (textComponent != nullptr) {
    textComponent->setRichText(false);
    shown_.assign(text_);
    // The caret goes into the displayed copy only, so text() and the callbacks do not see it.
    if (focused_) shown_.append(kCaret);
    textComponent->setText(shown_);
  }
  if (placeholder != nullptr) placeholder->setEnabled(text_.empty() && !focused_);
}

void InputField::refreshVisuals(bool interactableNow) {
  Selectable::refreshVisuals(interactableNow);
  showText();
}

}  // namespace engine
