#pragma once
// What the computer's casts read off the objects they meet.

#include <charconv>
#include <string>

#include "engine/scene/game_object.h"

namespace game::ai {

// The computer plays the black coins 9 .. 17 (piece indices) and the queen 18.
inline constexpr int kFirstComputerCoin = 9;
inline constexpr int kLastComputerCoin = 17;
inline constexpr int kQueen = 18;

// Every cast along the aim, the bank and the pocket paths looks this far.
inline constexpr float kCastLength = 100.0f;

// The number a piece object is named by: 1 .. 9 the white coins, 10 .. 18 the black coins,
// 19 the queen. 0 for anything that is not named by a number.
[[nodiscard]] inline int pieceNumber(const engine::GameObject* object) {
  if (object == nullptr) return 0;
  const std::string& name = object->name();
  int number = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (ec != std::errc() || end != name.data() + name.size()) return 0;
  return number;
}

// The computer's strength 0 .. 2; a value outside the range counts as the nearest one.
[[nodiscard]] inline int strength(int aiDifficulty) {
  return aiDifficulty < 0 ? 0 : (aiDifficulty > 2 ? 2 : aiDifficulty);
}

}  // namespace game::ai
