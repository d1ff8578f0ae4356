// Placing the striker on the baseline.

#include "game/main_script.h"

namespace game {

// Picking the striker up by touching its base, and putting it down on release.
void mainScript::strikerPickUpStage() {}

// Sliding the held striker along the mover's baseline.
void mainScript::strikerDragStage() {}

// Pulsing the error marker while the striker overlaps a coin.
void mainScript::golaErrorPulseStage() {}

// Ends placement: cue, guide and power meter are armed, the pieces become dynamic.
void mainScript::onClickPlaceCueOkBtn() {}

}  // namespace game

namespace game {

void mainScript::checkBallPlacementCollision() {}

}  // namespace game
