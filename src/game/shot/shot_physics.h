#pragma once
// The game's own rules of motion, shared by the board in play and by the computer's
// copy of it: the contact the aim predicts, the damping of the striker and of the pieces,
// and the pull of a pocket's mouth. One definition, so a shot played on the copy comes to
// the same rest as the shot played for real.

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace game::shotPhysics {

using engine::Vector3;

// What the striker's swept path along the aim meets first, and how the contact plays.
struct ContactPrediction {
  bool hit = false;           // the path meets anything (a side or a piece)
  bool coinHit = false;       // it meets a piece first
  engine::GameObject* object = nullptr;
  float distance = 0.0f;      // from the striker to the contact, along the aim
  Vector3 normal{0.0f};       // the contact normal, towards the striker
  Vector3 ringPos{0.0f};      // the striker's centre at the contact
  Vector3 reflectDir{0.0f};   // the aim reflected at the contact
  Vector3 strikerDir{0.0f};   // the way the striker leaves the contact
  Vector3 targetDir{0.0f};    // the way a met piece is pushed
  engine::Quaternion strikerRotation{1.0f, 0.0f, 0.0f, 0.0f};  // strikerDir as a turn
  engine::Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};   // targetDir as a turn
};

// The sphere cast of the striker (radius strikerRadius) from strikerPos along aim, up to
// 100, against mask, and the contact it predicts. The cast's hit is also written to
// record when one is given (the controller's shared hit record), as the cast writes it.
[[nodiscard]] ContactPrediction predictContact(engine::PhysicsWorld& physics,
                                               const Vector3& strikerPos, const Vector3& aim,
                                               float strikerRadius, std::uint32_t mask,
                                               engine::RaycastHit* record = nullptr);

// The aim along a yaw in degrees, as the aim pivot's forward axis gives it.
[[nodiscard]] Vector3 aimAlongYaw(float yaw);

// The striker's damping of one physics step with the powder offset; scales velocityOnHit
// alike. Returns the new velocity (zero once it drops below the standing speed).
[[nodiscard]] Vector3 dampStriker(Vector3 velocity, float powder, float& velocityOnHit);

// A piece's own damping of one physics step; a piece let go by a pocket's mouth keeps
// sinking. Returns false when the piece stands and nothing changes.
[[nodiscard]] bool dampPiece(Vector3& velocity, bool frozenY);

// The velocity a pocket's mouth at mouthPos gives a body at bodyPos moving at velocity.
[[nodiscard]] Vector3 mouthPull(const Vector3& mouthPos, const Vector3& bodyPos,
                                const Vector3& velocity);

}  // namespace game::shotPhysics
