#pragma once
// The four corner pockets: for each, the mouths that take pieces and the striker in, the
// well under the hole with its sound and drop triggers, its net and floor, the rims around
// the opening, and the marker of its centre.

#include <array>

#include "content/resources.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

struct PocketObjects {
  // "pockets/pocket<h>", at the pocket's centre at piece height.
  engine::GameObject* pocket = nullptr;
  // Triggers carrying eachHolesForce, for pieces and for the striker.
  engine::GameObject* mouth = nullptr;
  engine::GameObject* strikerMouth = nullptr;
  // Triggers carrying holesTrigger: "holesSoundTrigger" (onlyForSound) above
  // "holesTrigger", both under the surface.
  engine::GameObject* soundTrigger = nullptr;
  engine::GameObject* dropTrigger = nullptr;
  // The visible net, and the solid floor under the well a dropped striker comes to rest on.
  engine::GameObject* net = nullptr;
  engine::GameObject* floor = nullptr;
  // The rims ("colHoleTag") on the two rails of the pocket's corner.
  std::array<engine::GameObject*, 2> rims{};
  // "holePoses/holePos<h>".
  engine::GameObject* holePos = nullptr;
};

// Builds the pockets under new root objects "pockets" and "holePoses"; pocket h is at
// layout::pocketCentre(h).
std::array<PocketObjects, 4> buildPockets(engine::Engine& engine, Resources& resources);

}  // namespace content
