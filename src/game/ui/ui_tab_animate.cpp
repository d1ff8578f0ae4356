/*
 * Eases one value from 0 to 1 and writes it to the alpha or the x scale; each newly seen
 * activation starts it again from 0.
 */
#include "game/ui/ui_tab_animate.h"

#include "engine/app/engine.h"
#include "engine/core/math.h"
#include "engine/ui/canvas_group.h"
#include "game/main_script.h"

namespace game {

void uiTabAnimate::wake() {
  thisTransform = &gameObject();
  canvasGroupComponent = gameObject().getComponent<engine::CanvasGroup>();
}

void uiTabAnimate::onBecameActive() {
  if (thisTransform == nullptr) wake();
  comingAnimTarget = 1.0f;
  comingAnimValue = 0.0f;
  // smoothDamp carries its speed from frame to frame in this field, so a restart must clear it
  // too.
  comingAnimVel = 0.0f;
  comingAnimTime = forGroup ? 0.3f : 0.1f;
  // Applied at once, so the element does not keep its finished look until the next update.
  apply();
}

void uiTabAnimate::apply() {
  if (forGroup) {
    if (canvasGroupComponent != nullptr) canvasGroupComponent->alpha = comingAnimValue;
    return;
  }
  engine::Vector3 scale = thisTransform->localScale();
  scale.x = comingAnimValue;
  thisTransform->setLocalScale(scale);
}

void uiTabAnimate::update() {
  if (watch_.cameActive(engine().clock().frameCount())) onBecameActive();
  comingAnimValue =
      engine::smoothDamp(comingAnimValue, comingAnimTarget, comingAnimVel, comingAnimTime,
                         engine::kInfinity, mainScript::deltaTimeCustom);
  apply();
}

}  // namespace game
