/*
 * Places a UI element from values shared through mainScript: btnAnimValue for ordinary elements,
 * gameNamePos for the title's position. At 0 the element stands in its designed place, and at 1 it
 * is away. The first update captures that place, and later ones work from the captured target, not
 * from the current position, so steps do not add up. A new canvas placement is taken in before
 * anything is applied.
 */
#include "game/ui/ui_animator.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/main_script.h"

namespace game {

void uiAnimator::firstActivation() {
  firstActivationDone = true;
  rectTransform = gameObject().getComponent<engine::RectTransform>();
  canvasGroup = gameObject().getComponent<engine::CanvasGroup>();
  const float v = mainScript::btnAnimValue;
  applyAlphaAndScale(v);
  if (rectTransform == nullptr) return;
  // Noted before the element is shifted; otherwise update could take the shifted position for a
  // new designed one.
  placementSeen = rectTransform->placementCount();
  tempAnimPosVal = rectTransform->anchoredPosition;
  if (isGameName) {
    targetPosX = tempAnimPosVal.x;
    tempAnimPosVal.x = targetPosX - mainScript::gameNamePos * targetPosX;
  } else {
    if (animX) {
      targetPosX = tempAnimPosVal.x;
      tempAnimPosVal.x = targetPosX - v * targetPosX;
    }
    if (animY) {
      targetPosY = tempAnimPosVal.y;
      tempAnimPosVal.y = targetPosY - v * targetPosY;
    }
  }
  rectTransform->anchoredPosition = tempAnimPosVal;
}

void uiAnimator::applyAlphaAndScale(float v) {
  if (animAlpha && canvasGroup != nullptr) canvasGroup->alpha = 1.0f - v;
  if (animScaleX || animScaleY) {
    tempAnimScaleVal = gameObject().localScale();
    if (animScaleX) tempAnimScaleVal.x = 1.0f - v;
    if (animScaleY) tempAnimScaleVal.y = 1.0f - v;
    gameObject().setLocalScale(tempAnimScaleVal);
  }
}

// The window changed shape and the canvas wrote the element's new designed position: take
// it, and stand where the running animation (or a screen left away) has the element.
void uiAnimator::capturePlacement() {
  placementSeen = rectTransform->placementCount();
  if (isGameName || animX) targetPosX = rectTransform->anchoredPosition.x;
  if (animY) targetPosY = rectTransform->anchoredPosition.y;
}

void uiAnimator::update() {
  if (!firstActivationDone) firstActivation();
  const bool replaced =
      rectTransform != nullptr && rectTransform->placementCount() != placementSeen;
  if (replaced) capturePlacement();
  // A re-placed element is set once even with no animation running, because the canvas has just
  // overwritten its position.
  if (!mainScript::bAnimateGui && !replaced) return;
  const float v = mainScript::btnAnimValue;
  applyAlphaAndScale(v);
  if (rectTransform == nullptr) return;
  // 10 % past the anchor origin, so an element is fully out of view before the swap.
  constexpr float kOvershoot = 1.1f;
  tempAnimPosVal = rectTransform->anchoredPosition;
  if (isGameName) {
    tempAnimPosVal.x = targetPosX - kOvershoot * mainScript::gameNamePos * targetPosX;
  } else {
    // With targetPosX 200, v 0 gives 200, v 0.5 gives 90 and v 1 gives -20. A target of 0 does not
    // move.
    if (animX) tempAnimPosVal.x = targetPosX - kOvershoot * v * targetPosX;
    if (animY) tempAnimPosVal.y = targetPosY - kOvershoot * v * targetPosY;
  }
  rectTransform->anchoredPosition = tempAnimPosVal;
}

}  // namespace game
