#pragma once
// What must hold of the board after any shot.

#include <cmath>

#include "game/main_script.h"

namespace testing_support {

// Whether every piece still in play lies on the board's playing surface (a pocketed piece
// is out of play).
[[nodiscard]] inline bool everyActivePieceOnTheBoard(const game::mainScript& g) {
  for (const engine::GameObject* piece : g.ballsArray) {
    if (!piece->activeSelf()) continue;
    const engine::Vector3 p = piece->position();
    if (!(std::fabs(p.x) < 14.0f && std::fabs(p.z) < 14.0f && std::fabs(p.y - 3.6f) < 0.05f)) {
      return false;
    }
  }
  return true;
}

}  // namespace testing_support
