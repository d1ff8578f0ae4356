#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Canvas units, y measured upwards from the bottom of the parent rect. Anchors and pivot
// are fractions (0 .. 1) of the parent rect; the object's local scale (x, y) and local z
// rotation turn and scale the rect about its pivot (a positive z angle turns it
// counter-clockwise on screen). The object's local position is not used by the UI.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_draw_list.h"

#include <cstdint>

namespace engine {

class Canvas;
class CanvasGroup;
class Image;
class RectMask;
class ScrollRect;
class Selectable;
class Text;

// Window-pixel rectangles (origin top-left). A rect holds its left and top edges but not
// its right and bottom ones, so an empty rect holds nothing and overlaps nothing.
[[nodiscard]] ScreenRect screenRectIntersection(const ScreenRect& a, const ScreenRect& b);
[[nodiscard]] bool screenRectsOverlap(const ScreenRect& a, const ScreenRect& b);
[[nodiscard]] bool screenRectContains(const ScreenRect& rect, Vector2 topLeftPoint);

// A 2D affine map: p -> column0 * p.x + column1 * p.y + offset.
struct Affine2 {
  Vector2 column0{1.0f, 0.0f};
  Vector2 column1{0.0f, 1.0f};
  Vector2 offset{0.0f, 0.0f};

  [[nodiscard]] Vector2 apply(Vector2 p) const { return column0 * p.x + column1 * p.y + offset; }
  [[nodiscard]] Vector2 applyLinear(Vector2 v) const { return column0 * v.x + column1 * v.y; }
  [[nodiscard]] Affine2 operator*(const Affine2& inner) const {
    return {applyLinear(inner.column0), applyLinear(inner.column1), apply(inner.offset)};
  }
  // False (and out untouched) when the map squashes the plane to a line or a point.
  [[nodiscard]] bool inverse(Affine2& out) const;
};

// Where a rect ends up: its own rect [min, min + size] in its local frame (whose origin is
// the pivot), and the map from that frame to canvas units (origin bottom-left, y up).
struct RectLayout {
  Affine2 toCanvas;
  Vector2 min{0.0f};
  Vector2 size{0.0f};

  // The layout of a child rect placed in this one.
  [[nodiscard]] RectLayout place(const Vector2& anchorMin, const Vector2& anchorMax,
                                 const Vector2& pivot, const Vector2& anchoredPosition,
                                 const Vector2& sizeDelta, const Vector2& scale,
                                 float rotationDegrees) const;
  // Whether a canvas-unit point lies inside the (possibly turned) rect.
  [[nodiscard]] bool contains(Vector2 canvasPoint) const;
  // The rect's centre in canvas units.
  [[nodiscard]] Vector2 centre() const { return toCanvas.apply(min + size * 0.5f); }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  // From the pivot's anchor reference point to the pivot, in the parent's units.
  Vector2 anchoredPosition{0.0f, 0.0f};
  // The rect's size minus the size of the anchor rect (with equal anchors: the size).
  // A resulting negative size counts as zero.
  Vector2 sizeDelta{100.0f, 100.0f};

  // Computed now from the parent chain (no layout pass needed). An object that is not
  // under a Canvas is laid out in an empty rect at the origin.
  [[nodiscard]] RectLayout layout() const;
  // The rect's size in canvas units, before the object's own scale.
  [[nodiscard]] Vector2 rectSize() const { return layout().size; }
  // Window pixels, origin top-left, y down: the rect as drawn before its rotation (a
  // turned rect turns about this rect's centre). Empty when not under a canvas.
  [[nodiscard]] ScreenRect screenRect() const;
  // Whether a window point (pixels, origin bottom-left, y up, as the input reports it)
  // lies inside the rect, rotation included.
  [[nodiscard]] bool containsScreenPoint(Vector2 windowPoint) const;
  // The canvas this rect belongs to: the nearest ancestor (or self) with a Canvas,
  // reached through objects that all have a RectTransform. nullptr when there is none.
  [[nodiscard]] Canvas* canvas() const;
  // The object's local z rotation in degrees (counter-clockwise on screen).
  [[nodiscard]] float localRotationDegrees() const;
  // The layout inside a given parent layout, from this rect's own fields and pose.
  [[nodiscard]] RectLayout layoutIn(const RectLayout& parent) const;

  // How many times a layout component (AspectAnchors, StackLayout) has re-placed this
  // rect. A component that remembers the rect's designed position takes it again when
  // this changes; the rect then stands at its new designed place.
  [[nodiscard]] std::uint32_t placementCount() const { return placements_; }
  void markPlaced() { ++placements_; }

 private:
  friend class Canvas;
  friend class EventSystem;

  // The UI components on the same object, found again whenever a component is attached.
  struct Parts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    RectMask* mask = nullptr;
    Selectable* selectable = nullptr;
    ScrollRect* scroll = nullptr;
  };
  const Parts& parts() const;

  // What the last layout pass of the canvas found for this element. Valid only when
  // `pass` equals the canvas's current pass number.
  struct Computed {
    RectLayout layout;
    ScreenRect clip;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    std::uint32_t pass = 0;
  };

  mutable Parts parts_;
  mutable std::size_t partsComponentCount_ = 0;
  std::uint32_t placements_ = 0;
  Computed computed_;
};

}  // namespace engine
