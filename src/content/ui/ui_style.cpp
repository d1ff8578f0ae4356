/*
 * Builds the widgets the screens share on top of the engine's UI builders, adding the common
 * colours, corner radii and text settings. The builders return a reference to the new component,
 * so a caller can adjust it further. Icon buttons and dividers are put together from the simpler
 * makers here, and the anchor helpers turn a distance downwards into a negative y.
 */
#include "content/ui/ui_style.h"

#include <utility>

namespace content::ui {

namespace point = engine::ui::point;

Color buttonColour(ButtonLook look) {
  switch (look) {
    case ButtonLook::Primary:
      return palette::amber;
    case ButtonLook::Secondary:
      return palette::button;
    case ButtonLook::Quiet:
      return palette::slateRaised;
  }
  // Reached only by a value outside the enumerators, which then looks like a secondary button.
  return palette::button;
}

engine::Image& makeSlate(GameObject& parent, std::string name, const Anchors& anchors, Color colour,
                         float radius) {
  return engine::ui::makePanel(parent, std::move(name), anchors, colour, radius);
}

engine::Text& makeLabel(GameObject& parent, std::string name, const Anchors& anchors,
                        std::string_view content, float size, bool bold, Color colour,
                        engine::TextAlign align) {
  engine::Text& text =
      engine::ui::makeText(parent, std::move(name), anchors, content, size, colour);
  text.bold = bold;
  text.align = align;
  return text;
}

engine::Button& makeMenuButton(GameObject& parent, std::string name, const Anchors& anchors,
                               std::string_view label, ButtonLook look, float textSize) {
  engine::Button& button =
      engine::ui::makeButton(parent, std::move(name), anchors, label, buttonColour(look));
  button.targetGraphic->cornerRadius = kButtonRadius;
  // The caption is found by its child name, so the text size and the single-line setting apply
  // only while makeButton calls that child "Label".
  if (engine::GameObject* caption = button.gameObject().child("Label")) {
    engine::Text* text = caption->getComponent<engine::Text>();
    text->fontSize = textSize;
    text->wrap = false;
  }
  return button;
}

engine::Button& makeIconButton(GameObject& parent, std::string name, const Anchors& anchors,
                               const engine::Sprite* icon, ButtonLook look) {
  engine::Image& face =
      makeSlate(parent, std::move(name), anchors, buttonColour(look), kButtonRadius);
  engine::Button& button = face.gameObject().addComponent<engine::Button>();
  // The button sits on the same object as its slate, and this makes that slate the graphic it acts
  // on.
  button.targetGraphic = &face;
  // The glyph fills about four fifths of its square; a little inset keeps it off the edge.
  makePicture(face.gameObject(), "Icon", Anchors::fill(12.0f, 12.0f, 12.0f, 12.0f), icon);
  return button;
}

engine::Image& makePicture(GameObject& parent, std::string name, const Anchors& anchors,
                           const engine::Sprite* sprite, Color tint) {
  engine::Image& image = engine::ui::makePanel(parent, std::move(name), anchors, tint);
  image.sprite = sprite;
  image.preserveAspect = true;
  // Pictures often lie on top of a control; ignoring the pointer lets the press reach the button
  // underneath.
  image.raycastTarget = false;
  return image;
}

engine::Image& makeDivider(GameObject& parent, std::string name, float below, float inset) {
  Anchors line;
  line.min = point::topLeft;
  line.max = point::topRight;
  line.pivot = point::top;
  line.position = {0.0f, -below};
  // The anchors span the parent's width, so the x size is a difference from it: an inset of 28
  // gives -56, which leaves 944 of a 1000 unit parent. The top pivot makes the 2 unit thickness
  // grow downwards from `below`.
  line.sizeDelta = {-2.0f * inset, 2.0f};
  engine::Image& image = makeSlate(parent, std::move(name), line, palette::divider, 0.0f);
  image.raycastTarget = false;
  return image;
}

Anchors centred(Vector2 size, Vector2 offset) {
  return Anchors::pinned(point::centre, size, offset);
}

Anchors fromTop(Vector2 size, float below, float x) {
  // Y grows upwards, so a `below` of 20 with an `x` of 5 becomes the offset {5, -20}.
  return Anchors::pinned(point::top, size, {x, -below});
}

}  // namespace content::ui
