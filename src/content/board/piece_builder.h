#pragma once
// The pieces at their rack spots under "ballsParent", the rack's touch area and the
// striker "gola" with its skins, touch area, placement-error marker and effects player.

#include <array>

#include "content/resources.h"

namespace engine {
class AudioSource;
class Engine;
class GameObject;
}  // namespace engine

namespace content {

struct PieceObjects {
  engine::GameObject* ballsParent = nullptr;
  // Piece k is "ballsParent/<k + 1>"; its visible model is the child "ballMesh".
  std::array<engine::GameObject*, 19> pieces{};
  // "rackRotateTouchTrigger": a trigger around the rack on layers::kRackTouch.
  engine::GameObject* rackRotateTouchTrigger = nullptr;
};

struct StrikerObjects {
  // "gola", on player 1's baseline; its collider is a trigger while it is at rest.
  engine::GameObject* striker = nullptr;
  // "gola/ballMesh": the visible striker, which glides after the body and spins.
  engine::GameObject* mesh = nullptr;
  // "gola/ballMesh/strikers": the parent of the skins, at local height 0 while the
  // striker is down; the game lifts it while the striker is held.
  engine::GameObject* skinsParent = nullptr;
  // "gola/ballMesh/strikers/<s>": the ten skins; only skin 0 is active.
  std::array<engine::GameObject*, 10> skins{};
  // "gola/golaTouchTrigger": the touch area, larger than the striker.
  engine::GameObject* touchTrigger = nullptr;
  // "gola/golaErrorObj": the red placement-error ring, inactive. Its local x-y plane lies
  // on the board, so a local scale of (e, e, 1) grows it evenly.
  engine::GameObject* errorMarker = nullptr;
  // The effects player on the striker.
  engine::AudioSource* effectsPlayer = nullptr;
};

PieceObjects buildPieces(engine::Engine& engine, Resources& resources);
StrikerObjects buildStriker(engine::Engine& engine, Resources& resources);

}  // namespace content
