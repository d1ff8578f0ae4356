// The computer's turn.

#include "game/main_script.h"

namespace game {

// Releases the computer's turn; the placement and the shot choice follow it by name.
void mainScript::aiModeBasedCall() { scheduleAiModeBasedCallAfterNotif = false; }

void mainScript::aiStart() {}

}  // namespace game
