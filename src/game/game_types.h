#pragma once
// The top-level enumerations shared by the whole game.

#include <cstdint>

namespace game {

// Whose shot it is; also the index of every per-player array.
enum TURN : std::int32_t { PLAYER_1 = 0, PLAYER_2 = 1 };
// Side of the screen for the power controls.
enum HAND_MODE : std::int32_t { Right = 0, Left = 1 };
// Message-box flavour: one OK button, or CANCEL and YES.
enum MESSAGE_TYPE : std::int32_t { OK = 0, CANCEL_YES = 1 };

}  // namespace game
