// The strike and the cue rig around the striker.

#include "game/main_script.h"

namespace game {

void mainScript::hitTheBall(float /*shotPower*/) {}

void mainScript::setCueBallNonKinematicInvoke() {}

// Aiming pose (true) behind the striker, or rest pose (false) of the cue rig.
void mainScript::toggleSelectedCue(bool /*val*/) {}

// Aim and camera straight up the board for the player to move (yaw 0 or 180).
void mainScript::resetCueAndCamDirection() {}

}  // namespace game
