#pragma once
// The glide home of a piece's visible model after racking: while enabled, its local
// position eases to zero on game time, and the component switches itself off once home.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class coinsComingAnim final : public engine::Behaviour {
 public:
  // Made disabled: it waits until the racking releases it.
  coinsComingAnim() { setEnabled(false); }
  // The first time it is released: remembers its transform.
  void start() override;
  void update() override;

  engine::GameObject* thisTransform = nullptr;
  engine::Vector3 comingAnimVel{0.0f};
};

}  // namespace game
