#pragma once
// What a physics query found.

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
  GameObject* object = nullptr;
  Collider* collider = nullptr;
  // Where the ray met the surface, or where the swept sphere first touched it.
  Vector3 point{0.0f};
  // The surface normal there, pointing out of the collider hit (towards the caster).
  Vector3 normal{0.0f};
  // How far the ray's origin, or the swept sphere's centre, travelled to the hit.
  float distance = 0.0f;
};

}  // namespace engine
