#pragma once
// Slides the power meter panel in from its screen edge and back out, on real time, so the
// meter also moves while the game clock is stopped (the pause).

#include "engine/scene/component.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class uiAnimatorPowerMeter final : public engine::Behaviour {
 public:
  // The panel it moves: the rect on its own object.
  engine::RectTransform* rectTransform = nullptr;
  // The panel's anchored x when fully shown, measured from the edge it is anchored to;
  // the hand-mode layout sets it (switchControls).
  static inline float targetPosX = -130.0f;
  // 0 shown, 1 hidden, eased towards animTarget.
  float animValue = 1.0f;
  float animVel = 0.0f;
  // 0 shows the meter, 1 hides it (showPowerMeter).
  static inline float animTarget = 1.0f;

  // Takes the panel and its designed x as the shown place. Called by whoever attaches the
  // component, while the panel still stands where it was designed; the first start() does
  // it otherwise.
  void wake();
  // Places the panel for the current animValue.
  void start() override;
  // Eases animValue towards animTarget with the real frame delta and places the panel;
  // hidden, it stands a tenth of abs(targetPosX) beyond its edge.
  void update() override;

  // Shown and hidden as the panel will settle, whatever it shows mid-slide.
  [[nodiscard]] static bool meterShown() { return animTarget == 0.0f; }

 private:
  bool woken_ = false;
};

}  // namespace game
