#pragma once
// A copy of a scene's physics in another scene: the same colliders, bodies, layers and
// collision rules, without anything else (no renderers, no UI, no behaviours). It lets a
// second world play out what the first would do, for instance on another thread.

#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

// One copied object and the object it was copied from.
struct ClonedObject {
  const GameObject* source = nullptr;
  GameObject* clone = nullptr;
};

// Copies every object of `from` whose parent is active in the hierarchy (the object itself
// may be inactive: its copy is too), that carries a collider and
// lies on a layer of layerMask into `to`, as a root object with the source's world pose,
// its lossy scale as the scale, its name, tag, layer, colliders (shape, size, centre,
// trigger, material) and Rigidbody (velocity, mass, drag, kinematic, gravity,
// constraints). Then gives `toWorld` the layer collision matrix and gravity of `fromWorld`
// and the ignored pairs among the copied colliders. Returns the copies in the order of
// `from`'s objects. Behaviours are not copied: the caller attaches its own. `to` must be
// observed by `toWorld` already.
[[nodiscard]] std::vector<ClonedObject> clonePhysics(const Scene& from, PhysicsWorld& fromWorld,
                                                     Scene& to, PhysicsWorld& toWorld,
                                                     std::uint32_t layerMask);

}  // namespace engine
