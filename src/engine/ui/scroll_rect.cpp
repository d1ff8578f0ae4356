/*
 * Scrolls the content by changing only its anchored y position. Each query and each clamp measures
 * the two rects afresh, so no scroll state is stored that could go stale when a layout changes.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* ScrollRect::viewportRect() const {
  return viewport != nullptr ? viewport : gameObject().getComponent<RectTransform>();
}

ScrollRect::Extent ScrollRect::measure() const {
  const RectTransform* view = viewportRect();
  if (view == nullptr || content == nullptr) return {};
  if (content->gameObject().parent() != &view->gameObject()) return {};

  // The content's corners in the viewport's own frame.
  const RectLayout viewLayout = view->layout();
  // Its toCanvas stays the identity, so the content's corners come out in the viewport's own
  // frame, free of the viewport's rotation and scale.
  RectLayout viewLocal;
  viewLocal.min = viewLayout.min;
  viewLocal.size = viewLayout.size;
  const RectLayout c = content->layoutIn(viewLocal);
  // Either end may come from any corner when the content is turned, so all four are compared.
  float top = -kInfinity;
  float bottom = kInfinity;
  for (const Vector2 corner : {c.min, c.min + c.size, Vector2(c.min.x, c.min.y + c.size.y),
                               Vector2(c.min.x + c.size.x, c.min.y)}) {
    const float y = c.toCanvas.apply(corner).y;
    top = std::max(top, y);
    bottom = std::min(bottom, y);
  }
  const float viewTop = viewLocal.min.y + viewLocal.size.y;
  Extent e;
  e.scrolled = top - viewTop;
  // Content 300 high in a viewport of 100 has a range of 200; shorter content has 0, which pins it
  // to the top.
  e.range = std::max(0.0f, (top - bottom) - viewLocal.size.y);
  e.valid = std::isfinite(e.scrolled) && std::isfinite(e.range);
  return e;
}

void ScrollRect::clampContent() {
  const Extent e = measure();
  if (!e.valid) return;
  const float wanted = clamp(e.scrolled, 0.0f, e.range);
  // Both values grow upwards: scrolled 230 with a range of 200 moves the content by -30.
  if (wanted != e.scrolled) content->anchoredPosition.y += wanted - e.scrolled;
}

float ScrollRect::normalizedPosition() const {
  const Extent e = measure();
  if (!e.valid || !(e.range > 0.0f)) return 1.0f;
  return 1.0f - clamp01(e.scrolled / e.range);
}

void ScrollRect::setNormalizedPosition(float position) {
  const Extent e = measure();
  if (!e.valid || std::isnan(position)) return;
  // Position 0.25 with a range of 200 asks for 150 scrolled.
  const float wanted = (1.0f - clamp01(position)) * e.range;
  content->anchoredPosition.y += wanted - e.scrolled;
}

float ScrollRect::scrollRange() const {
  const Extent e = measure();
  return e.valid ? e.range : 0.0f;
}

void ScrollRect::scrollBy(float amount) {
  if (content == nullptr || !std::isfinite(amount)) return;
  content->anchoredPosition.y += amount;
  clampContent();
}

}  // namespace engine
