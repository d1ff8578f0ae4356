#pragma once
// A vertical scroll view: a content rect, a child of the viewport, that the pointer drags
// up and down. The content never moves past its ends: its top stays at or above the
// viewport's top and, when it is the taller, its bottom at or below the viewport's bottom.
// Give the viewport a RectMask so the content is clipped to it.

#include "engine/scene/component.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
 public:
  // Not owned; rects of the same scene. The content must be a child of the viewport
  // (else nothing moves); a null viewport means this element's own rect.
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;

  // 1 with the content's top at the viewport's top, 0 scrolled to the bottom; 1 when the
  // content fits the viewport.
  [[nodiscard]] float normalizedPosition() const;
  void setNormalizedPosition(float position);
  // How far the content can move, in the viewport's units (0 when it fits).
  [[nodiscard]] float scrollRange() const;
  // Moves the content up by `amount` viewport units (negative: down), then clamps.
  void scrollBy(float amount);

 private:
  friend class Canvas;
  friend class EventSystem;
  struct Extent {
    float scrolled = 0.0f;  // how far the content's top is above the viewport's top
    float range = 0.0f;
    bool valid = false;
  };
  [[nodiscard]] Extent measure() const;
  [[nodiscard]] RectTransform* viewportRect() const;
  void clampContent();
};

}  // namespace engine
