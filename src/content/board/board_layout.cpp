#include "content/board/board_layout.h"

#include <cassert>
#include <cmath>

namespace content::layout {

engine::Vector3 pocketCentre(int h) {
  assert(h >= 0 && h < kPocketCount && "pocket index out of range");
  const float x = (h == 0 || h == 3) ? -kPocketCentre : kPocketCentre;
  const float z = h < 2 ? -kPocketCentre : kPocketCentre;
  return {x, kPieceY, z};
}

std::array<engine::Vector3, 19> rackPositions() {
  std::array<engine::Vector3, 19> spots{};
  // The inner ring at one spacing from the centre, the outer ring at two spacings on the
  // inner ring's spokes and at sqrt(3) spacings between them: every coin touches its
  // neighbours but for the hair's gap.
  const float d = kRackSpacing;
  int white = 0;
  int black = 9;
  const auto place = [&](bool isWhite, float radius, float degrees) {
    const float a = engine::degToRad(degrees);
    const engine::Vector3 p(radius * std::sin(a), kPieceY, radius * std::cos(a));
    spots[std::size_t(isWhite ? white++ : black++)] = p;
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
