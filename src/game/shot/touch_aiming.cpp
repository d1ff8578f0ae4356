// Aiming by touch: the swipe, the pinch zoom, the flick easing and the rack turning.

#include "game/main_script.h"

namespace game {

// One-finger aim input, two-finger zoom, and the aim easing after a flick.
void mainScript::touchAimingStage() {}

// A swipe over the rack's touch area turns the whole rack before the first strike.
void mainScript::rackTurningStage() {}

// The aim yaw and view pitch from the input; the cue and the in-game rig follow them.
void mainScript::aimingStage() {}

}  // namespace game
