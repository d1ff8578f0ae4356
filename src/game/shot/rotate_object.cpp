/*
 * Adds a small turn to the object each frame but recomputes its x and y scale from the clock, so
 * only rotation accumulates.
 */
#include "game/shot/rotate_object.h"

#include "engine/app/engine.h"

namespace game {

namespace {

constexpr float kSpinFactor = 7.0f;
constexpr float kSmallest = 0.8f;
constexpr float kPulseRange = 0.4f;
constexpr float kPulseSlowdown = 3.0f;

}  // namespace

void rotateObject::update() {
  const engine::Clock& clock = engine().clock();
  engine::GameObject& object = gameObject();
  object.rotateLocal(rotationDir * (kSpinFactor * clock.deltaTime()));
  // At 1.8 seconds, 1.8 / 3 = 0.6 folds back to 0.2, giving s = 1.0.
  const float s =
      kSmallest + engine::pingPong(clock.realTimeSinceStartup() / kPulseSlowdown, kPulseRange);
  object.setLocalScale({s, s, object.localScale().z});
}

}  // namespace game
