#pragma once
// The wood of the frame and the surfaces of the room around the board.

#include <cstddef>  // engine/core/image.h needs size_t but does not include it

#include "engine/core/image.h"

namespace content {

// Dark rosewood for the rails, 512 x 128, grain running along u (lay u along the rail).
// Tiles seamlessly in both directions; repeat is set.
[[nodiscard]] engine::Texture makeRosewoodTexture();

// The floor under the table. room 0: a soft dark vignette (warm near the middle, close to
// black at the edges), 256 x 256, meant to be stretched once over the whole floor, not
// repeated. room 1: wooden floor planks along u, 512 x 512, tiling (repeat set); one tile
// holds eight planks across, each one tile long. Any other room is a programming error.
[[nodiscard]] engine::Texture makeFloorTexture(int room);

// A warm, softly mottled plaster wall with a darker skirting band along the bottom rows,
// 256 x 256, tiling along u (repeat set); v runs from the top of the wall (0) to the
// floor (1).
[[nodiscard]] engine::Texture makeWallTexture();

}  // namespace content
