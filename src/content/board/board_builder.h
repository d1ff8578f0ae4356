#pragma once
// Builds the physical board into a scene: the playing surface with its markings, the
// rosewood frame with its rails, the pieces at their rack spots, the striker, the light
// and the floor around the board.

#include "content/resources.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

struct BoardObjects {
  engine::GameObject* board = nullptr;
  engine::GameObject* ballsParent = nullptr;
  engine::GameObject* striker = nullptr;
  engine::GameObject* light = nullptr;
};

BoardObjects buildBoard(engine::Engine& engine, Resources& resources);

}  // namespace content
