#pragma once
// The light over the board and the two rooms around it: "room0", a soft dark vignette
// floor the board lies on, and "room1", a wooden floor with a table under the board and
// walls far off (inactive until the room setting turns it on).

#include "content/resources.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

struct RoomObjects {
  engine::GameObject* light = nullptr;
  engine::GameObject* room0 = nullptr;
  engine::GameObject* room1 = nullptr;
};

// Also sets the scene's ambient and clear colours.
RoomObjects buildRooms(engine::Engine& engine, Resources& resources);

}  // namespace content
