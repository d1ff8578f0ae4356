/*
 * Places UI rectangles relative to their parents and answers geometric questions about them.
 * RectLayout::place() combines anchors, pivot, size, scale and rotation into a size plus a
 * transform to the canvas; RectTransform::layout() applies it recursively from the canvas
 * downwards, afresh on each call. Points are tested by taking them back through the inverse
 * transform. parts() caches which UI components share the element's object, and the other methods
 * use it to find the canvas.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Rects that do not meet give zero size, never a negative one: x ranges 0 to 10 and 20 to 30 give
// x 20 and width 0.
ScreenRect screenRectIntersection(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Strict comparisons: rects that only share an edge do not overlap, and an empty rect overlaps
// nothing.
bool screenRectsOverlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height && a.width > 0.0f && a.height > 0.0f && b.width > 0.0f &&
         b.height > 0.0f;
}

// The right and bottom edges are excluded, so a point on the border of two adjoining rects belongs
// to just one of them.
bool screenRectContains(const ScreenRect& rect, Vector2 p) {
  return p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect.width && p.y < rect.y + rect.height;
}

bool Affine2::inverse(Affine2& out) const {
  const float det = column0.x * column1.y - column1.x * column0.y;
  // Below this the rect has collapsed (a zero scale); nothing can be inside it.
  if (!(std::fabs(det) > 1e-12f)) return false;
  const float k = 1.0f / det;
  Affine2 inv;
  inv.column0 = {column1.y * k, -column0.y * k};
  inv.column1 = {-column1.x * k, column0.x * k};
  // Undoes the translation after the linear part: from p = M q + o follows q = inverse(M) p -
  // inverse(M) o. On failure above, out is left untouched.
  inv.offset = -inv.applyLinear(offset);
  out = inv;
  return true;
}

// Works in the parent's local space. In a parent with min (0, 0) and size (100, 50), anchors (0,
// 0) to (1, 1), sizeDelta (-20, -10) and a centred pivot give size (80, 40) and the pivot at (50,
// 25) when anchoredPosition is zero.
RectLayout RectLayout::place(const Vector2& anchorMin, const Vector2& anchorMax,
                             const Vector2& pivot, const Vector2& anchoredPosition,
                             const Vector2& sizeDelta, const Vector2& scale,
                             float rotationDegrees) const {
  const Vector2 cornerMin = min + anchorMin * size;
  const Vector2 cornerMax = min + anchorMax * size;
  const Vector2 anchorSize = cornerMax - cornerMin;
  // A negative sizeDelta larger than the anchored area gives zero size instead of an inverted
  // rect.
  const Vector2 childSize = glm::max(anchorSize + sizeDelta, Vector2(0.0f));
  const Vector2 pivotInParent = cornerMin + anchorSize * pivot + anchoredPosition;

  const float radians = degToRad(rotationDegrees);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  Affine2 local;
  local.column0 = Vector2(c, s) * scale.x;
  local.column1 = Vector2(-s, c) * scale.y;
  local.offset = pivotInParent;

  RectLayout child;
  child.toCanvas = toCanvas * local;
  child.size = childSize;
  // The child's local origin is its pivot, so rotation and scale act about that point. Size (80,
  // 40) with a centred pivot puts min at (-40, -20).
  child.min = -pivot * childSize;
  return child;
}

// Tests in local space, so a turned rect is matched exactly and not by its bounding box. All four
// edges count as inside, and a collapsed rect contains nothing.
bool RectLayout::contains(Vector2 canvasPoint) const {
  Affine2 inv;
  if (!toCanvas.inverse(inv)) return false;
  const Vector2 p = inv.apply(canvasPoint);
  return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
}

float RectTransform::localRotationDegrees() const {
  // The angle the local x axis is turned to, seen in the canvas plane.
  const Vector3 x = gameObject().localRotation() * axis::right;
  // An x axis pointing straight along z, as after a quarter turn about y, has no direction in the
  // plane, so the angle is taken as 0.
  if (std::fabs(x.x) < 1e-9f && std::fabs(x.y) < 1e-9f) return 0.0f;
  return radToDeg(std::atan2(x.y, x.x));
}

RectLayout RectTransform::layoutIn(const RectLayout& parent) const {
  const Vector3& scale = gameObject().localScale();
  return parent.place(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta,
                      Vector2(scale.x, scale.y), localRotationDegrees());
}

// An element with a canvas takes the canvas's root layout and its own anchors are ignored; that
// ends the recursion. Without a RectTransform on the parent, the element is placed in a default
// RectLayout.
RectLayout RectTransform::layout() const {
  const Parts& own = parts();
  if (own.canvas != nullptr) return own.canvas->rootLayout();
  const GameObject* parent = gameObject().parent();
  const RectTransform* parentRect =
      parent != nullptr ? parent->getComponent<RectTransform>() : nullptr;
  if (parentRect == nullptr) return layoutIn(RectLayout{});
  return layoutIn(parentRect->layout());
}

// An object without a RectTransform breaks the chain: the result is null even if a canvas exists
// higher up.
Canvas* RectTransform::canvas() const {
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    const RectTransform* rect = o->getComponent<RectTransform>();
    if (rect == nullptr) return nullptr;
    if (Canvas* c = rect->parts().canvas) return c;
  }
  return nullptr;
}

ScreenRect RectTransform::screenRect() const {
  const Canvas* c = canvas();
  if (c == nullptr) return {};
  return c->toScreenRect(layout());
}

bool RectTransform::containsScreenPoint(Vector2 windowPoint) const {
  const Canvas* c = canvas();
  if (c == nullptr) return false;
  return layout().contains(c->windowToCanvas(windowPoint));
}

// Rescans only when the number of components has changed, and keeps the first component of each
// kind. The cache is written from a const method, so even read-only queries may modify it.
const RectTransform::Parts& RectTransform::parts() const {
  const auto& components = gameObject().components();
  // Components are never detached, so a count that has not changed means nothing new.
  if (components.size() == partsComponentCount_) return parts_;
  partsComponentCount_ = components.size();
  parts_ = {};
  for (const auto& c : components) {
    Component* raw = c.get();
    if (parts_.canvas == nullptr) parts_.canvas = dynamic_cast<Canvas*>(raw);
    if (parts_.group == nullptr) parts_.group = dynamic_cast<CanvasGroup*>(raw);
    if (parts_.image == nullptr) parts_.image = dynamic_cast<Image*>(raw);
    if (parts_.text == nullptr) parts_.text = dynamic_cast<Text*>(raw);
    if (parts_.mask == nullptr) parts_.mask = dynamic_cast<RectMask*>(raw);
    if (parts_.selectable == nullptr) parts_.selectable = dynamic_cast<Selectable*>(raw);
    if (parts_.scroll == nullptr) parts_.scroll = dynamic_cast<ScrollRect*>(raw);
  }
  return parts_;
}

}  // namespace engine
