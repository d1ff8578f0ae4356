#pragma once
// Where things are on the board, in world units. The playing surface is a square of
// half-size 14 around the centre; piece centres rest at y = 3.6.

#include "engine/core/math.h"

#include <array>
#include <cstdint>

namespace content::layout {

inline constexpr float kPieceY = 3.6f;
inline constexpr float kHalfSize = 14.0f;
inline constexpr float kCoinRadius = 0.5f;
inline constexpr float kCoinThickness = 0.35f;
inline constexpr float kStrikerRadius = 0.69f;
inline constexpr float kStrikerThickness = 0.42f;
// The surface lies under the pieces' centres by half a coin, so coins sit on it.
inline constexpr float kSurfaceY = kPieceY - kCoinThickness * 0.5f;
inline constexpr float kRailWidth = 1.5f;
inline constexpr float kRailHeight = 1.1f;
inline constexpr float kPocketRadius = 0.85f;
inline constexpr float kPocketCentre = 13.1f;
inline constexpr float kBaselineZ = 9.5f;

// Piece k's rack spot: the queen (18) at the centre, six coins around it and twelve in
// the ring beyond, whites (0 .. 8) and blacks (9 .. 17) alternating.
[[nodiscard]] std::array<engine::Vector3, 19> rackPositions();

}  // namespace content::layout

namespace content::layers {
// Physics layers of the scene's objects; masks are built from these.
inline constexpr int kDefault = 0;
inline constexpr int kUi = 5;
inline constexpr int kPieces = 8;
inline constexpr int kStriker = 9;
inline constexpr int kRails = 10;
inline constexpr int kPocketRims = 11;
inline constexpr int kPockets = 12;
[[nodiscard]] constexpr std::uint32_t mask(int layer) { return 1u << layer; }
}  // namespace content::layers
