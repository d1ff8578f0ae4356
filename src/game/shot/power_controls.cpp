// The three power-control schemes and the power meter.

#include "game/main_script.h"

#include "engine/ui/rect_transform.h"

namespace game {

// The drag-cue scheme: the pull of the cue sets the power and its release strikes.
void mainScript::powerMeterUpdateDragCue() {}

// Initial power, the hand-mode layout and the scheme group of the player to move.
void mainScript::switchControls() {}

// Shows or hides the meter. Its slide on real time comes with the power controls; until
// then it is simply shown or hidden, so it never offers a shot before one can be made.
void mainScript::showPowerMeter(bool val) {
  if (powerMetersParentRectTrans != nullptr) powerMetersParentRectTrans->gameObject().setActive(val);
}

}  // namespace game
