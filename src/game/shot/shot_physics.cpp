#include "game/shot/shot_physics.h"

#include "engine/physics/raycast_hit.h"
#include "engine/scene/game_object.h"

#include <algorithm>

namespace game::shotPhysics {

namespace {

// Past this cut angle the striker leaves at right angles to the line of centres.
constexpr float kFullDeflectionCut = 50.0f;
constexpr float kFullDeflection = 90.0f;
constexpr float kCastLength = 100.0f;
constexpr float kStandingSpeed = 0.1f;
constexpr float kFastSpeed = 4.0f;
constexpr float kFastDamping = 0.98f;
constexpr float kSlowDamping = 0.94f;
// The speed a mouth sends a piece down at.
constexpr float kSinkSpeed = 12.0f;

}  // namespace

ContactPrediction predictContact(engine::PhysicsWorld& physics, const Vector3& strikerPos,
                                 const Vector3& aim, float strikerRadius, std::uint32_t mask,
                                 engine::RaycastHit* record) {
  ContactPrediction p;
  engine::RaycastHit own;
  engine::RaycastHit& hit = record != nullptr ? *record : own;
  if (!physics.sphereCast(strikerPos, strikerRadius, aim, kCastLength, mask, hit)) return p;
  p.hit = true;
  p.object = hit.object;
  p.distance = hit.distance;
  p.normal = hit.normal;
  p.coinHit = hit.object != nullptr && hit.object->compareTag("ballTag");
  const Vector3 lineOfCentres = -hit.normal;
  p.reflectDir = engine::normalise(engine::reflect(aim, hit.normal));
  p.ringPos = hit.point + hit.normal * strikerRadius;
  // Turns are kept normalised, as an object's rotation is.
  p.targetRotation = glm::normalize(engine::lookRotation(lineOfCentres));
  p.targetDir = p.targetRotation * engine::axis::forward;
  if (p.coinHit) {
    const float cut = engine::angleBetween(aim, lineOfCentres);
    // Which side of the line of centres the striker comes from: v runs from just beyond
    // the met coin's centre back to the striker, so the side is the opposite of the aim's.
    const Vector3 v = strikerPos - (hit.point - hit.normal * strikerRadius);
    const float side = lineOfCentres.z * v.x - lineOfCentres.x * v.z;
    const float turn =
        cut <= kFullDeflectionCut ? kFullDeflection * cut / kFullDeflectionCut : kFullDeflection;
    Vector3 euler = engine::quatToEuler(p.targetRotation);
    // Seen along the line of centres, a striker coming from the right (side > 0) aims to
    // the left and keeps going left after the contact: a smaller yaw.
    if (side > 0.0f) {
      euler.y -= turn;
    } else if (side < 0.0f) {
      euler.y += turn;
    }
    p.strikerRotation = glm::normalize(engine::eulerToQuat(euler));
  } else {
    p.strikerRotation = glm::normalize(engine::lookRotation(p.reflectDir));
  }
  p.strikerDir = p.strikerRotation * engine::axis::forward;
  return p;
}

Vector3 aimAlongYaw(float yaw) {
  return glm::normalize(engine::eulerToQuat({0.0f, yaw, 0.0f})) * engine::axis::forward;
}

Vector3 dampStriker(Vector3 v, float powder, float& velocityOnHit) {
  const float speed = engine::length(v);
  if (speed > kFastSpeed) {
    const float factor = kFastDamping + powder;
    v *= factor;
    velocityOnHit *= factor;
  } else if (speed > 0.0f) {
    const float factor = kSlowDamping + powder;
    v *= factor;
    velocityOnHit *= factor;
    if (engine::length(v) < kStandingSpeed) v = Vector3(0.0f);
  }
  return v;
}

bool dampPiece(Vector3& v, bool frozenY) {
  const float speed = engine::length(v);
  if (speed > kFastSpeed) {
    v *= kFastDamping;
  } else if (speed > 0.0f) {
    v *= kSlowDamping;
    if (engine::length(v) < kStandingSpeed) v = Vector3(0.0f);
  } else {
    return false;
  }
  // A piece a mouth has let go of (only a mouth lets a piece leave the surface) keeps
  // going down: a knock against a rail in the corner must not leave it sliding on under
  // the board at the height of the surface.
  if (!frozenY) v.y = std::min(v.y, -kSinkSpeed);
  return true;
}

Vector3 mouthPull(const Vector3& mouthPos, const Vector3& bodyPos, const Vector3& velocity) {
  const Vector3 d = mouthPos - bodyPos;
  const float s = engine::clamp(engine::length(velocity), 15.0f, 70.0f);
  return {d.x * s, -kSinkSpeed, d.z * s};
}

}  // namespace game::shotPhysics
