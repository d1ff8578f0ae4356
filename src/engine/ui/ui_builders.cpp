/*
 * Builds UI elements out of scene objects and components. makeRect creates the child object and
 * applies its anchors; the other builders, makeCanvas apart, go through it, some by way of
 * makePanel or makeText, then add their component and connect its pointers to the parts just made.
 * Anchors works out the placement values beforehand. Each returned reference is to a component on
 * the new element itself, not on one of its child parts.
 */
#include "engine/ui/ui_builders.h"

#include <utility>

namespace engine::ui {
namespace {

// A muted version of the text colour for placeholders.
constexpr float kPlaceholderAlpha = 0.5f;
// Side margin of button labels and input texts, and the gap between a toggle's box and its label,
// in canvas units.
constexpr float kControlInset = 10.0f;

Text& addText(GameObject& object, std::string_view content, float fontSize, Color colour) {
  Text& text = object.addComponent<Text>(content);
  text.fontSize = fontSize;
  text.color = colour;
  return text;
}

}  // namespace

// With the anchors on the parent's corners, sizeDelta is what the rect lacks of the parent's size,
// and position moves the centred pivot by half the difference of opposite margins. A left margin
// of 50 alone gives position.x 25 and sizeDelta.x -50: in a parent 200 wide the rect is 150 wide
// and runs from 50 to 200.
Anchors Anchors::fill(float left, float bottom, float right, float top) {
  Anchors a;
  a.min = {0.0f, 0.0f};
  a.max = {1.0f, 1.0f};
  a.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  a.sizeDelta = {-(left + right), -(bottom + top)};
  return a;
}

// Takes size before offset, while hung() takes offset before size; both are Vector2, so swapped
// arguments still compile.
Anchors Anchors::pinned(Vector2 at, Vector2 size, Vector2 offset) {
  return hung(at, at, offset, size);
}

Anchors Anchors::hung(Vector2 at, Vector2 pivot, Vector2 offset, Vector2 size) {
  Anchors a;
  a.min = at;
  a.max = at;
  a.pivot = pivot;
  a.position = offset;
  a.sizeDelta = size;
  return a;
}

// The pivot keeps its centred default, so a zero position shares the inset equally between
// opposite sides: an inset of 8 takes 16 off each dimension.
Anchors Anchors::span(Vector2 min, Vector2 max, float inset) {
  Anchors a;
  a.min = min;
  a.max = max;
  a.position = {0.0f, 0.0f};
  a.sizeDelta = {-2.0f * inset, -2.0f * inset};
  return a;
}

// Overwrites all five fields, so changes to single fields, such as the slider handle's sizeDelta,
// have to come after it.
void Anchors::applyTo(RectTransform& rect) const {
  rect.anchorMin = min;
  rect.anchorMax = max;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = sizeDelta;
}

Canvas& makeCanvas(Scene& scene, Vector2 referenceResolution, float matchWidthOrHeight) {
  GameObject& root = scene.createObject("Canvas");
  root.addComponent<RectTransform>();
  return root.addComponent<Canvas>(referenceResolution, matchWidthOrHeight);
}

RectTransform& makeRect(GameObject& parent, std::string name, const Anchors& anchors) {
  GameObject& object = parent.scene().createObject(std::move(name), &parent);
  RectTransform& rect = object.addComponent<RectTransform>();
  anchors.applyTo(rect);
  return rect;
}

Image& makePanel(GameObject& parent, std::string name, const Anchors& anchors, Color colour,
                 float cornerRadius) {
  GameObject& object = makeRect(parent, std::move(name), anchors).gameObject();
  Image& image = object.addComponent<Image>(colour);
  image.cornerRadius = cornerRadius;
  return image;
}

Text& makeText(GameObject& parent, std::string name, const Anchors& anchors,
               std::string_view content, float fontSize, Color colour) {
  GameObject& object = makeRect(parent, std::move(name), anchors).gameObject();
  return addText(object, content, fontSize, colour);
}

Button& makeButton(GameObject& parent, std::string name, const Anchors& anchors,
                   std::string_view label, Color background, std::function<void()> onClick) {
  Image& image = makePanel(parent, std::move(name), anchors, background);
  GameObject& object = image.gameObject();
  Button& button = object.addComponent<Button>(std::move(onClick));
  button.targetGraphic = &image;
  Text& text =
      makeText(object, "Label", Anchors::fill(kControlInset, 0.0f, kControlInset), label, 26.0f);
  text.bold = true;
  return button;
}

Slider& makeSlider(GameObject& parent, std::string name, const Anchors& anchors, float minValue,
                   float maxValue, float value, Color track, Color fill) {
  Image& trackImage = makePanel(parent, std::move(name), anchors, track);
  GameObject& object = trackImage.gameObject();
  Slider& slider = object.addComponent<Slider>();
  RectTransform& fillArea = makeRect(object, "Fill Area", Anchors::fill());
  Image& fillImage = makePanel(fillArea.gameObject(), "Fill", Anchors::fill(), fill);
  // The fill lies over the track, so its hits are turned off to let the pointer reach the track
  // image on the slider's own object.
  fillImage.raycastTarget = false;
  // A rect stretched vertically has a sizeDelta.y of zero or less, which says nothing about its
  // height, so 24 is used there. A fixed height of 30 gives a handle size of 30 and an inset of 15
  // at each end.
  const float handleSize = anchors.sizeDelta.y > 0.0f ? anchors.sizeDelta.y : 24.0f;
  // Inset by half a handle so the handle stays on the track at both ends; the fill's end
  // then always lies under the handle.
  RectTransform& handleArea = makeRect(object, "Handle Slide Area",
                                       Anchors::fill(handleSize * 0.5f, 0.0f, handleSize * 0.5f));
  Image& handle = makePanel(handleArea.gameObject(), "Handle", Anchors::fill(), Color::white(),
                            handleSize * 0.5f);
  // Replaces the zero sizeDelta from fill(). The height of 0 adds nothing to the anchored span, so
  // the handle stays as tall as its area.
  handle.gameObject().getComponent<RectTransform>()->sizeDelta = {handleSize, 0.0f};
  slider.fillRect = fillArea.gameObject().child("Fill")->getComponent<RectTransform>();
  slider.handleRect = handle.gameObject().getComponent<RectTransform>();
  slider.targetGraphic = &handle;
  slider.setRange(minValue, maxValue);
  slider.setValue(value, false);
  return slider;
}

Toggle& makeToggle(GameObject& parent, std::string name, const Anchors& anchors,
                   std::string_view label, bool isOn, Color box, Color mark) {
  RectTransform& rect = makeRect(parent, std::move(name), anchors);
  GameObject& object = rect.gameObject();
  Toggle& toggle = object.addComponent<Toggle>();
  // The parts scale with the row's height, or with 40 when it is stretched. At 40 the box is 40 by
  // 40 with corners of 6, the checkmark is inset by 8 to 24 by 24, and the label starts at 50.
  const float side = anchors.sizeDelta.y > 0.0f ? anchors.sizeDelta.y : 40.0f;
  Image& boxImage =
      makePanel(object, "Box", Anchors::pinned(point::left, {side, side}), box, side * 0.15f);
  Image& check = makePanel(boxImage.gameObject(), "Checkmark",
                           Anchors::fill(side * 0.2f, side * 0.2f, side * 0.2f, side * 0.2f), mark,
                           side * 0.1f);
  check.raycastTarget = false;
  Text& text = makeText(object, "Label", Anchors::fill(side + kControlInset), label, 24.0f);
  text.align = TextAlign::Left;
  // The label takes touches too, so the whole row flips the toggle.
  text.raycastTarget = true;
  toggle.targetGraphic = &boxImage;
  toggle.checkmark = &check;
  toggle.setIsOn(isOn, false);
  // setIsOn() returns early when isOn equals the toggle's initial false, without touching the
  // checkmark, so an initially off toggle needs this line to hide it.
  check.setEnabled(isOn);
  return toggle;
}

InputField& makeInputField(GameObject& parent, std::string name, const Anchors& anchors,
                           std::string_view placeholder, int characterLimit, Color background,
                           Color textColour) {
  Image& image = makePanel(parent, std::move(name), anchors, background, 6.0f);
  GameObject& object = image.gameObject();
  InputField& field = object.addComponent<InputField>();
  field.targetGraphic = &image;
  field.characterLimit = characterLimit;
  // Shared by both texts, so the placeholder and the typed text start at the same place.
  const Anchors inside = Anchors::fill(kControlInset, 0.0f, kControlInset);
  Text& hint = makeText(object, "Placeholder", inside, placeholder, 24.0f,
                        textColour.withAlpha(textColour.a * kPlaceholderAlpha));
  hint.align = TextAlign::Left;
  hint.wrap = false;
  Text& shown = makeText(object, "Text", inside, "", 24.0f, textColour);
  shown.align = TextAlign::Left;
  shown.wrap = false;
  // Typed colour tags must show as plain characters and not colour the field's text.
  shown.setRichText(false);
  field.placeholder = &hint;
  field.textComponent = &shown;
  return field;
}

ScrollRect& makeScrollView(GameObject& parent, std::string name, const Anchors& anchors,
                           float contentHeight, Color background) {
  Image& image = makePanel(parent, std::move(name), anchors, background);
  GameObject& object = image.gameObject();
  ScrollRect& scroll = object.addComponent<ScrollRect>();
  RectTransform& viewport = makeRect(object, "Viewport", Anchors::fill());
  viewport.gameObject().addComponent<RectMask>();
  // The x anchors span the viewport, so a zero sizeDelta.x means full width; the y anchors meet at
  // the top, so sizeDelta.y is the height itself. With the pivot on the top edge, a later change
  // of height moves only the bottom edge.
  Anchors top;
  top.min = point::topLeft;
  top.max = point::topRight;
  top.pivot = point::top;
  top.sizeDelta = {0.0f, contentHeight};
  RectTransform& content = makeRect(viewport.gameObject(), "Content", top);
  scroll.viewport = &viewport;
  scroll.content = &content;
  return scroll;
}

}  // namespace engine::ui
