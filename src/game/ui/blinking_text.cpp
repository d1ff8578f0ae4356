/*
 * Finds the CanvasGroup at the first update, then sets its alpha from real time.
 */
#include "game/ui/blinking_text.h"

#include "engine/app/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace game {

void blinkingText::update() {
  if (!awake) {
    awake = true;
    canvasGroup = gameObject().getComponent<engine::CanvasGroup>();
  }
  if (canvasGroup == nullptr) return;
  const float realTime = engine().clock().realTimeSinceStartup();
  // At 0.25 s this gives 1.0, at 0.5 s 0.5 again.
  canvasGroup->alpha = engine::pingPong(2.0f * realTime, 0.5f) + 0.5f;
}

}  // namespace game
