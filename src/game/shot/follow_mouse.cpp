#include "game/shot/follow_mouse.h"

#include "engine/app/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

void FollowMouse::update() {
  engine::Engine& e = engine();
  const bool present = e.input().pointerPresent();
  if (auto* image = gameObject().getComponent<engine::Image>()) image->setEnabled(present);
  if (!present) return;
  e.application().hideSystemPointerThisFrame();

  auto* rect = gameObject().getComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  const engine::Canvas* canvas = rect->canvas();
  const engine::GameObject* parent = gameObject().parent();
  const auto* parentRect =
      parent != nullptr ? parent->getComponent<engine::RectTransform>() : nullptr;
  if (canvas == nullptr || parentRect == nullptr) return;

  // The pointer in the parent rect's own frame, whose origin is the parent's pivot.
  const engine::RectLayout frame = parentRect->layout();
  engine::Affine2 toParent;
  if (!frame.toCanvas.inverse(toParent)) return;
  const engine::Vector2 at = toParent.apply(canvas->windowToCanvas(e.input().pointerPosition()));
  // anchoredPosition runs from the anchors' reference point (between the anchor corners,
  // at the pivot's fraction) to the pivot.
  const engine::Vector2 cornerMin = frame.min + rect->anchorMin * frame.size;
  const engine::Vector2 cornerMax = frame.min + rect->anchorMax * frame.size;
  rect->anchoredPosition = at - (cornerMin + (cornerMax - cornerMin) * rect->pivot);
}

}  // namespace game
