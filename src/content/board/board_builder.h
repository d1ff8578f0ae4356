#pragma once
// Builds the physical board into a scene: the playing surface with its markings and four
// holes, the rosewood frame with its sides and the rims round the pockets, the pockets,
// the invisible box round the board, the pieces at their rack spots, the striker, the
// light and the rooms around the board; and sets which physics layers meet.

#include <array>
#include <vector>

#include "content/board/piece_builder.h"
#include "content/board/pocket_builder.h"
#include "content/board/room_builder.h"
#include "content/resources.h"

namespace engine {
class Engine;
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace content {

struct BoardObjects {
  // The playing surface and the frame's model.
  engine::GameObject* board = nullptr;
  engine::GameObject* frame = nullptr;
  // The colliders of the board's sides, tagged "colSideTag" on layers::kRails: the four
  // stretches between the rims, and the hidden faces behind the rims.
  std::vector<engine::GameObject*> sides;
  std::array<PocketObjects, 4> pockets{};
  // "boundingBox": a trigger box as large as the frame on layers::kBoundingBox.
  engine::GameObject* boundingBox = nullptr;
  PieceObjects pieces;
  StrikerObjects striker;
  RoomObjects rooms;
};

BoardObjects buildBoard(engine::Engine& engine, Resources& resources);

// Which layers touch and trigger each other: the touch areas, the bounding box and the
// cue meet nothing (casts still find them through their masks); everything else meets.
void applyLayerCollisions(engine::PhysicsWorld& physics);

}  // namespace content
