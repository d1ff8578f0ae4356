/*
 * Keeps a number in a range and mirrors it in the anchors of the fill and handle rects. The
 * setters pass a new value through constrain() before storing it and then call placeParts(), while
 * valueAtScreenPoint() maps a window point to a value and stores nothing. Only setValue(), and
 * setNormalizedValue() through it, can call onValueChanged here.
 */
#include "engine/ui/slider.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <utility>

namespace engine {

float Slider::constrain(float v) const {
  float c = clamp(v, min_, max_);
  if (wholeNumbers_) {
    c = std::round(c);
    // Rounding can step over a fractional bound: with a minimum of 0.4, 0.4 rounds to 0 and is
    // raised to 1; with a maximum of 4.6, 4.6 rounds to 5 and is lowered to 4.
    if (c < min_) c = std::ceil(min_);
    if (c > max_) c = std::floor(max_);
  }
  return c;
}

bool Slider::assign(float v) {
  if (std::isnan(v)) return false;
  const float c = constrain(v);
  // Compared after constraining, so setting 7 on a slider already at its maximum of 5 is no
  // change.
  if (c == value_) return false;
  value_ = c;
  placeParts();
  return true;
}

void Slider::setValue(float v, bool notify) {
  // assign() comes first so that it runs even without notify, and the callback finds the new value
  // already stored.
  if (assign(v) && notify) detail::invokeReplaceable(onValueChanged, value_);
}

float Slider::normalizedValue() const {
  const float span = max_ - min_;
  if (!(span > 0.0f)) return 0.0f;
  return clamp01((value_ - min_) / span);
}

void Slider::setNormalizedValue(float t, bool notify) {
  if (std::isnan(t)) return;
  setValue(min_ + (max_ - min_) * clamp01(t), notify);
}

void Slider::setRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) return;
  if (maxValue < minValue) std::swap(minValue, maxValue);
  min_ = minValue;
  max_ = maxValue;
  // placeParts() runs even if the value stays the same, because its place along the track depends
  // on the bounds.
  value_ = constrain(value_);
  placeParts();
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  value_ = constrain(value_);
  placeParts();
}

float Slider::valueAtScreenPoint(Vector2 windowPoint) const {
  const RectTransform* track = nullptr;
  if (handleRect != nullptr && handleRect->gameObject().parent() != nullptr) {
    track = handleRect->gameObject().parent()->getComponent<RectTransform>();
  }
  if (track == nullptr && fillRect != nullptr && fillRect->gameObject().parent() != nullptr) {
    track = fillRect->gameObject().parent()->getComponent<RectTransform>();
  }
  if (track == nullptr) track = gameObject().getComponent<RectTransform>();
  if (track == nullptr) return value_;
  const Canvas* canvas = track->canvas();
  if (canvas == nullptr) return value_;

  const RectLayout layout = track->layout();
  Affine2 inverse;
  // A track squashed to a line or a point has no way back from canvas to local units, so the
  // current value is returned.
  if (!layout.toCanvas.inverse(inverse)) return value_;
  const Vector2 local = inverse.apply(canvas->windowToCanvas(windowPoint));
  const bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const int axisIndex = horizontal ? 0 : 1;
  const float extent = layout.size[axisIndex];
  if (!(extent > 0.0f)) return value_;
  // Worked out in the track's own frame, which allows for rotation and scale. With a minimum of
  // -100, an extent of 200 and a local coordinate of 50, t is 0.75, or 0.25 when reversed.
  float t = clamp01((local[axisIndex] - layout.min[axisIndex]) / extent);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) {
    t = 1.0f - t;
  }
  return constrain(min_ + (max_ - min_) * t);
}

void Slider::placeParts() {
  const float t = normalizedValue();
  const bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const float at = reversed ? 1.0f - t : t;
  const int along = horizontal ? 0 : 1;
  const int across = 1 - along;
  if (fillRect != nullptr) {
    Vector2 lo(0.0f);
    Vector2 hi(1.0f);
    // A reversed fill grows from the far end: t = 0.3 gives at = 0.7 and a fill from 0.7 to 1.
    if (reversed) {
      lo[along] = at;
    } else {
      hi[along] = at;
    }
    lo[across] = 0.0f;
    hi[across] = 1.0f;
    fillRect->anchorMin = lo;
    fillRect->anchorMax = hi;
  }
  if (handleRect != nullptr) {
    Vector2 lo(0.0f);
    Vector2 hi(1.0f);
    // Equal anchors along the track add no stretch, so the handle's length there comes from its
    // sizeDelta alone.
    lo[along] = at;
    hi[along] = at;
    handleRect->anchorMin = lo;
    handleRect->anchorMax = hi;
  }
}

void Slider::refreshVisuals(bool interactableNow) {
  Selectable::refreshVisuals(interactableNow);
  // direction and the two rects are public and have no setter, so a change to them shows up here.
  placeParts();
}

}  // namespace engine
