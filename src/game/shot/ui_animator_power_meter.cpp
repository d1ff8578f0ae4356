/*
 * Keeps the designed anchored x and scales it by an eased value, so the panel slides between that
 * x and its edge; start() runs wake() itself if nobody has yet.
 */
#include "game/shot/ui_animator_power_meter.h"

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/main_script.h"

namespace game {

void uiAnimatorPowerMeter::wake() {
  woken_ = true;
  rectTransform = gameObject().getComponent<engine::RectTransform>();
  if (rectTransform != nullptr) targetPosX = rectTransform->anchoredPosition.x;
}

void uiAnimatorPowerMeter::start() {
  if (!woken_) wake();
  if (rectTransform == nullptr) return;
  // With targetPosX -130 and animValue 1 this gives 0, while update() goes on to 13.
  rectTransform->anchoredPosition.x = targetPosX * (1.0f - animValue);
}

void uiAnimatorPowerMeter::update() {
  animValue = engine::smoothDamp(animValue, animTarget, animVel, 0.15f, engine::kInfinity,
                                 mainScript::deltaTimeCustom);
  if (rectTransform == nullptr) return;
  // 10 % past the edge when hidden, so no rounded corner peeks in.
  rectTransform->anchoredPosition.x = targetPosX * (1.0f - 1.1f * animValue);
}

}  // namespace game
