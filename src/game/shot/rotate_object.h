#pragma once
// A spinning, pulsing decoration: it turns about its own axes and breathes between 0.8
// and 1.2 of its size in x and y. The spin follows game time (it stops in a pause); the
// pulse follows real time.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class rotateObject final : public engine::Behaviour {
 public:
  // Degrees per second about the local x, y and z axes, in sevenths: the object turns by
  // rotationDir x 7 x frame time each frame.
  engine::Vector3 rotationDir{0.0f};

  // Every frame: the turn, then the local scale (s, s, z unchanged) with
  // s = 0.8 + pingPong(real seconds since start / 3, 0.4), a 2.4-second cycle.
  void update() override;
};

}  // namespace game
