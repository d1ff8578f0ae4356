// The thirty challenge layouts.

#include "game/main_script.h"

namespace game {

// Black target coins at the level's target spots; white obstacles from the second level on.
void mainScript::layChallengeLevel() {}

}  // namespace game
