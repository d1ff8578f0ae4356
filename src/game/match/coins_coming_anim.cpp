#include "game/match/coins_coming_anim.h"

#include "engine/app/engine.h"

#include <cmath>

namespace game {

void coinsComingAnim::start() { thisTransform = &gameObject(); }

void coinsComingAnim::update() {
  const engine::Vector3 local = engine::smoothDamp(thisTransform->localPosition(),
                                                   engine::Vector3(0.0f), comingAnimVel, 0.11f,
                                                   engine::kInfinity, engine().clock().deltaTime());
  thisTransform->setLocalPosition(local);
  // Only the plane counts: the model may still be settling in height.
  if (std::fabs(local.x) < 0.001f && std::fabs(local.z) < 0.001f) setEnabled(false);
}

}  // namespace game
