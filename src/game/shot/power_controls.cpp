// The three power-control schemes and the power meter.

#include "game/main_script.h"

namespace game {

// The drag-cue scheme: the pull of the cue sets the power and its release strikes.
void mainScript::powerMeterUpdateDragCue() {}

// Initial power, the hand-mode layout and the scheme group of the player to move.
void mainScript::switchControls() {}

// The meter's slide in (true) or out (false) on real time.
void mainScript::showPowerMeter(bool /*val*/) {}

}  // namespace game
