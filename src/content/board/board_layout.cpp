#include "content/board/board_layout.h"

#include <cmath>

namespace content::layout {

std::array<engine::Vector3, 19> rackPositions() {
  std::array<engine::Vector3, 19> spots{};
  // Coins touch: the inner ring at one diameter from the centre, the outer ring at two
  // diameters on the inner ring's spokes and at sqrt(3) diameters between them.
  const float d = 2.0f * kCoinRadius;
  int white = 0;
  int black = 9;
  const auto place = [&](bool isWhite, float radius, float degrees) {
    const float a = engine::degToRad(degrees);
    const engine::Vector3 p(radius * std::sin(a), kPieceY, radius * std::cos(a));
    spots[isWhite ? white++ : black++] = p;
  };
  for (int i = 0; i < 6; ++i) place(i % 2 == 0, d, 60.0f * float(i));
  for (int i = 0; i < 12; ++i) {
    const bool onSpoke = i % 2 == 0;
    place(i % 2 == 1, onSpoke ? 2.0f * d : std::sqrt(3.0f) * d, 30.0f * float(i));
  }
  spots[18] = engine::Vector3(0.0f, kPieceY, 0.0f);
  return spots;
}

}  // namespace content::layout
