#pragma once
// Where things are on the board, in world units (1 unit is about 2.6 cm). The playing
// surface is a square of half-size 14 around the centre; piece centres rest at y = 3.6.
// Also the physics layers of the scene's objects and the masks the game casts with.

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace content::layout {

inline constexpr float kPieceY = 3.6f;
inline constexpr float kHalfSize = 14.0f;
inline constexpr float kCoinRadius = 0.5f;
inline constexpr float kCoinThickness = 0.35f;
inline constexpr float kStrikerRadius = 0.69f;
inline constexpr float kStrikerThickness = 0.42f;
// The surface lies under the pieces' centres by half a coin, so coins sit on it.
inline constexpr float kSurfaceY = kPieceY - kCoinThickness * 0.5f;

// The frame: rosewood rails this wide, rising this far above the surface, and the board's
// body reaching this far below it (the frame's outer faces go down to the body's bottom).
inline constexpr float kRailWidth = 1.5f;
inline constexpr float kRailRise = 0.55f;
inline constexpr float kBodyDepth = 0.9f;
inline constexpr float kFrameOuter = kHalfSize + kRailWidth;
inline constexpr float kBodyBottomY = kSurfaceY - kBodyDepth;
// The rails' colliders stand from well below the surface, so a piece falling into a pocket
// meets them, to well above the tallest piece.
inline constexpr float kRailColliderBottomY = 0.4f;
inline constexpr float kRailColliderTopY = 5.4f;
// Along each rail, the stretch from this distance from the centre out to the corner is the
// rim of the pocket there ("colHoleTag"); the rest of the rail is the side ("colSideTag").
// The pocket's opening spans 12.25 .. 13.95 along both rails of its corner.
inline constexpr float kRimStart = 11.6f;
// Behind each rim a hidden side face (on the rails' layer) catches the casts that look for
// sides only, so a guide aimed into a corner still finds the board's edge.
inline constexpr float kRimDepth = 0.3f;

// Pockets: four corner holes, centres kPocketCentre in from the centre on both axes.
inline constexpr float kPocketRadius = 0.85f;
inline constexpr float kPocketCentre = 13.1f;
inline constexpr int kPocketCount = 4;
// The mouths that release and pull a piece in are spheres at the pocket's centre at piece
// height. A coin is taken once its centre comes within 0.95 of the pocket's centre (just
// outside the hole's edge), the striker within 0.89. A coin resting on a corner spot at
// (12, 12) lies 1.56 from the centre, well clear.
inline constexpr float kPieceMouthRadius = 0.45f;
inline constexpr float kStrikerMouthRadius = 0.2f;
// Under the hole: the well that a dropped piece falls into. A released piece keeps most of
// its pull sideways while it sinks and may glance off the rails below the surface back
// under the board, so each pocket's volumes reach in to the board's centre lines: the four
// wells together cover the whole underside, and a released piece is caught wherever it
// sinks. They stay below the resting striker's underside (3.6 - 0.69 = 2.91), so nothing
// on the surface touches them. Nothing stands in the well but the rails: a wall there
// would be met at its top edge by a piece still sinking and throw it up. A piece released
// at the mouth passes the sound trigger one physics step before it reaches the drop
// trigger, so its sound is never dropped with it.
inline constexpr float kWellReachInwards = kPocketCentre;
inline constexpr float kWellReachOutwards = 1.5f;
inline constexpr float kSoundTriggerTopY = 2.85f;
inline constexpr float kDropTriggerTopY = 2.45f;
inline constexpr float kDropTriggerBottomY = 0.9f;
// The floor a dropped striker comes to rest on; the game stops the striker in the drop
// trigger, wherever it is, so the floor reaches a striker's width further in.
inline constexpr float kNetFloorTopY = 0.8f;
inline constexpr float kNetFloorBottomY = 0.4f;

// Baselines: the outer line of each side on z = -9.5 (player 1) and 9.5 (player 2); the
// striker may be placed with x within +-8.4.
inline constexpr float kBaselineZ = 9.5f;
inline constexpr float kBaselineHalfLength = 8.4f;

// Pocket h's centre at piece height: 0 near left (-x, -z), 1 near right, 2 far right,
// 3 far left, as seen by player 1 from z = -9.5 looking along +z.
[[nodiscard]] engine::Vector3 pocketCentre(int h);

// Coins of the rack stand this far apart centre to centre: touching, with a hair's gap so
// the physics never starts them pressed into each other.
inline constexpr float kRackSpacing = 2.0f * kCoinRadius + 0.01f;
// Piece k's rack spot: the queen (18) at the centre, six coins around it and twelve in
// the ring beyond, whites (0 .. 8) and blacks (9 .. 17) alternating.
[[nodiscard]] std::array<engine::Vector3, 19> rackPositions();

}  // namespace content::layout

namespace content::layers {

// Physics layers of the scene's objects (0 .. 31). Objects not listed stay on kDefault.
inline constexpr int kDefault = 0;
inline constexpr int kUi = 5;
// The 19 pieces, and nothing else: casts read hit names on it as piece numbers.
inline constexpr int kPieces = 8;
// The striker's own collider.
inline constexpr int kStriker = 9;
// The board's sides ("colSideTag") and the hidden side faces behind the rims.
inline constexpr int kRails = 10;
// The rims around the pocket openings ("colHoleTag").
inline constexpr int kPocketRims = 11;
// The pockets' mouths, triggers, wells and nets.
inline constexpr int kPockets = 12;
// The striker's touch area "golaTouchTrigger".
inline constexpr int kStrikerTouch = 13;
// The rack's touch area "rackRotateTouchTrigger".
inline constexpr int kRackTouch = 14;
// The invisible box around the board "boundingBox".
inline constexpr int kBoundingBox = 15;
// The cue's touch target "cueParent/cueObj".
inline constexpr int kCue = 16;

[[nodiscard]] constexpr std::uint32_t mask(int layer) { return 1u << layer; }

// The masks the game casts and overlaps with, under the game's own names.
inline constexpr std::uint32_t ballsLayerMask = mask(kPieces);
inline constexpr std::uint32_t ballLineLayerMask = mask(kPieces) | mask(kRails);
inline constexpr std::uint32_t tableSideLayerMask = mask(kRails) | mask(kPocketRims);
inline constexpr std::uint32_t golaTouchTriggerLayerMask = mask(kStrikerTouch);
inline constexpr std::uint32_t rackRotateTouchTriggerLayer = mask(kRackTouch);
inline constexpr std::uint32_t boundingBoxLayerMask = mask(kBoundingBox);
inline constexpr std::uint32_t cueLayerMask = mask(kCue);

}  // namespace content::layers
