#pragma once
// What the computer's casts read off the objects they meet.

#include "game/match/match_rules.h"
#include "game/piece_number.h"

namespace game::ai {

// The computer plays the black coins 9 .. 17 (piece indices) and the queen 18.
inline constexpr int kFirstComputerCoin = rules::kFirstBlack;
inline constexpr int kLastComputerCoin = rules::kFirstBlack + rules::kCoinsPerColour - 1;
inline constexpr int kQueen = rules::kQueen;

// Every cast along the aim, the bank and the pocket paths looks this far.
inline constexpr float kCastLength = 100.0f;

using game::pieceNumber;

// The computer's strength 0 .. 2; a value outside the range counts as the nearest one.
[[nodiscard]] inline int strength(int aiDifficulty) {
  return aiDifficulty < 0 ? 0 : (aiDifficulty > 2 ? 2 : aiDifficulty);
}

}  // namespace game::ai
