// The rules applied when everything on the board has come to rest.

#include "game/main_script.h"

namespace game {

// Pocketed coins and their owners, the queen and its cover, the striker foul, another
// shot or the turn change, and the win; runs once per rest.
void mainScript::onBallStand() {}

void mainScript::returnPieceToBoard(int /*val*/) {}

void mainScript::guiBallDisplay8BallInvoke() {}

}  // namespace game
