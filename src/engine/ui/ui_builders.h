#pragma once
// Compact construction of UI elements for content code. Each builder creates a child
// object of `parent` (which must be a UI element: the canvas or under it) with a
// RectTransform placed by `anchors`, plus the components and child parts named below, so
// the game can find every part by path ("Canvas/Menu/PlayBtn/Label").

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {

// Named points of a parent rect (x from the left, y from the bottom).
namespace point {
inline constexpr Vector2 centre{0.5f, 0.5f};
inline constexpr Vector2 top{0.5f, 1.0f};
inline constexpr Vector2 bottom{0.5f, 0.0f};
inline constexpr Vector2 left{0.0f, 0.5f};
inline constexpr Vector2 right{1.0f, 0.5f};
inline constexpr Vector2 topLeft{0.0f, 1.0f};
inline constexpr Vector2 topRight{1.0f, 1.0f};
inline constexpr Vector2 bottomLeft{0.0f, 0.0f};
inline constexpr Vector2 bottomRight{1.0f, 0.0f};
}  // namespace point

// The RectTransform fields of a new element.
struct Anchors {
  Vector2 min{0.5f, 0.5f};
  Vector2 max{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // Covers the parent, inset by margins in canvas units.
  [[nodiscard]] static Anchors fill(float left = 0.0f, float bottom = 0.0f, float right = 0.0f,
                                    float top = 0.0f);
  // A fixed size whose own point `at` sits on the parent's point `at` (so point::topRight
  // keeps the rect in the parent's top-right corner), moved by `offset`.
  [[nodiscard]] static Anchors pinned(Vector2 at, Vector2 size, Vector2 offset = {0.0f, 0.0f});
  // A fixed-size rect whose own point `pivot` sits `offset` from the parent's point `at`.
  [[nodiscard]] static Anchors hung(Vector2 at, Vector2 pivot, Vector2 offset, Vector2 size);
  // The part of the parent between two of its points, inset on every side.
  [[nodiscard]] static Anchors span(Vector2 min, Vector2 max, float inset = 0.0f);

  void applyTo(RectTransform& rect) const;
};

// The root object "Canvas" with its RectTransform and Canvas.
Canvas& makeCanvas(Scene& scene, Vector2 referenceResolution = {1280.0f, 720.0f},
                   float matchWidthOrHeight = 0.5f);
// An empty element (a group of others).
RectTransform& makeRect(GameObject& parent, std::string name, const Anchors& anchors);
// An element with a solid image; a panel whose hits should pass to the game gets
// raycastTarget = false afterwards.
Image& makePanel(GameObject& parent, std::string name, const Anchors& anchors, Color colour,
                 float cornerRadius = 0.0f);
Text& makeText(GameObject& parent, std::string name, const Anchors& anchors,
               std::string_view content, float fontSize = 24.0f, Color colour = Color::white());
// An image with a Button and a centred bold child "Label".
Button& makeButton(GameObject& parent, std::string name, const Anchors& anchors,
                   std::string_view label, Color background, std::function<void()> onClick = {});
// A track image with a Slider and the children "Fill Area/Fill" and
// "Handle Slide Area/Handle", left to right.
Slider& makeSlider(GameObject& parent, std::string name, const Anchors& anchors, float minValue,
                   float maxValue, float value, Color track, Color fill);
// A Toggle with a square "Box" on the left holding "Box/Checkmark", and "Label" beside it.
Toggle& makeToggle(GameObject& parent, std::string name, const Anchors& anchors,
                   std::string_view label, bool isOn, Color box = Color::white(),
                   Color mark = Color::black());
// An image with an InputField and the texts "Placeholder" and "Text", left aligned.
InputField& makeInputField(GameObject& parent, std::string name, const Anchors& anchors,
                           std::string_view placeholder, int characterLimit = 0,
                           Color background = Color::white(), Color textColour = Color::black());
// An image with a ScrollRect, a masked "Viewport" over it and "Viewport/Content": as wide
// as the viewport, `contentHeight` tall, top at the viewport's top. Rows go into Content.
ScrollRect& makeScrollView(GameObject& parent, std::string name, const Anchors& anchors,
                           float contentHeight, Color background);

}  // namespace engine::ui
