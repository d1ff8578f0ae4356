#pragma once
// The bottom hint line of the match HUD blinks between half and full opacity on real
// time, so it goes on blinking while the game is paused.

#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace game {

class blinkingText final : public engine::Behaviour {
 public:
  // The line's CanvasGroup, taken at the first update; without one nothing blinks.
  engine::CanvasGroup* canvasGroup = nullptr;

  // alpha = pingPong(2 x real seconds since start, 0.5) + 0.5: a triangle between 0.5 and
  // 1.0 that repeats every 0.5 s.
  void update() override;

 private:
  bool awake = false;
};

}  // namespace game
