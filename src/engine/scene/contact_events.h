#pragma once
// The contact records physics hands to components after each fixed step.

#include "engine/core/math.h"

namespace engine {

class GameObject;

// One trigger overlap that began or ended. `self` is the object whose component receives
// the event, `other` the object that entered or left. Both stay valid for the life of
// the scene; either may have been deactivated by an earlier handler of the same step.
struct TriggerEvent {
  GameObject* self = nullptr;
  GameObject* other = nullptr;
};

// One solid contact that began during the step. `normal` points from `other` towards
// `self` (for pieces on the board it is horizontal); `relativeVelocity` is the velocity
// of self minus that of other just before the contact.
struct CollisionEvent {
  GameObject* self = nullptr;
  GameObject* other = nullptr;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  Vector3 relativeVelocity{0.0f};
};

}  // namespace engine
