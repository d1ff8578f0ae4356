#pragma once
// Pieces are named by their number: 1 .. 9 the white coins, 10 .. 18 the black coins, 19
// the queen (piece index = number - 1).

#include <charconv>
#include <string>

#include "engine/scene/game_object.h"

namespace game {

// The number a piece object is named by; 0 for anything not named by a number.
[[nodiscard]] inline int pieceNumber(const engine::GameObject* object) {
  if (object == nullptr) return 0;
  const std::string& name = object->name();
  int number = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (ec != std::errc() || end != name.data() + name.size()) return 0;
  return number;
}

}  // namespace game
