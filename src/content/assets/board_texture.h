#pragma once
// The board's playing surface as one square texture: lacquered maple with the markings
// and the four pocket holes drawn in, plus the numbers that place those markings.

#include <cstddef>  // engine/core/image.h needs size_t but does not include it

#include "engine/core/image.h"
#include "engine/core/math.h"

namespace content {

// Where the markings are, in game units on the playing surface, centre at (0, 0). The
// surface is symmetric under quarter turns, so each number holds for all four sides.
namespace board {
inline constexpr float kHalfSize = 14.0f;
// Each side has two parallel baselines; the outer one is this far from the centre.
inline constexpr float kBaselineOuter = 9.5f;
inline constexpr float kBaselineGap = 0.9f;
// The base circles sit between the two lines, their outer edges at +-kBaselineHalfLength,
// so the lines and circles together span -8.4 .. 8.4 along the side, and the circles of
// two neighbouring sides stay apart at the corner.
inline constexpr float kBaselineHalfLength = 8.4f;
inline constexpr float kBaseCircleRadius = 0.6f;
inline constexpr float kBaseCircleAlong = kBaselineHalfLength - kBaseCircleRadius;
inline constexpr float kBaseCircleAcross = kBaselineOuter - 0.5f * kBaselineGap;
inline constexpr float kCentreSpotRadius = 0.6f;
inline constexpr float kCentreCircleRadius = 3.2f;
inline constexpr float kPocketRadius = 0.85f;
// Pocket centres are this far in from each corner along both axes: (+-13.1, +-13.1).
inline constexpr float kPocketInset = 0.9f;
inline constexpr float kPocketCentre = kHalfSize - kPocketInset;
}  // namespace board

// Texture coordinates of the board point (x, z): u = (x + 14) / 28 runs with +x and
// v = (z + 14) / 28 runs with +z, with v = 0 at the texture's top row (the first row of
// Texture::pixels()). So the top row is the edge z = -14 and the left column x = -14.
// Points off the surface map outside 0 .. 1.
[[nodiscard]] engine::Vector2 boardToUv(float x, float z);

// The playing surface, size x size pixels (size in 64 .. 2048; 1024 is plenty even on a
// large screen, 512 reads well on a phone). Opaque. The mapping is boardToUv.
[[nodiscard]] engine::Texture makeBoardTexture(int size = 1024);

}  // namespace content
