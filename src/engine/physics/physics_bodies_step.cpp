// The parts of PhysicsBodies that run inside a fixed step.

#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_bodies.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::fromBt;
using physics_detail::toBt;

// Gives each live kinematic body a constant velocity for the whole step: moving from x = 0 to x =
// 0.1 with dt = 0.02 yields 5 units per second. The body is then put back at its start, because
// place had already set it at the target. dt must not be zero.
void PhysicsBodies::beginStep(float dt) {
  for (auto& body : bodies_) {
    if (!body->live || !body->kinematic) continue;
    body->kinematicVelocity = (body->kinematicToPosition - body->kinematicFromPosition) / dt;
    body->body->setWorldTransform(toBt(body->kinematicFromPosition, body->kinematicFromRotation));
  }
}

void PhysicsBodies::prepareSubstep(double endTime, float dt) {
  // With endTime 0.005 and dt 0.02 the fraction is 0.25, so kinematic bodies stand a quarter of
  // the way along their move. The clamp keeps rounding from carrying them past the target.
  const float fraction = clamp01(float(endTime / double(dt)));
  for (auto& body : bodies_) {
    if (!body->live) continue;
    btRigidBody& rb = *body->body;
    if (body->kinematic) {
      body->substepStartVelocity = body->kinematicVelocity;
      const Vector3 p = glm::mix(body->kinematicFromPosition, body->kinematicToPosition, fraction);
      const Quaternion q =
          glm::slerp(body->kinematicFromRotation, body->kinematicToRotation, fraction);
      rb.setWorldTransform(toBt(p, q));
      continue;
    }
    // Recorded before this substep's force is applied, so velocityBeforeSubstep reports the speed
    // the body came in with.
    body->substepStartVelocity = fromBt(rb.getLinearVelocity());
    const Rigidbody& rigidbody = *body->rigidbody;
    // Acceleration is scaled by mass to become a force: mass 2, force 4 and acceleration 1 along
    // one axis give 6. The pending values last until endStep, so every substep of the step applies
    // them.
    const Vector3 force =
        rigidbody.pendingForce_ + rigidbody.pendingAcceleration_ * rigidbody.mass_;
    if (force != Vector3(0.0f)) rb.applyCentralForce(toBt(force));
  }
}

void PhysicsBodies::refreshMovingShapes() {
  for (auto& body : bodies_) {
    ColliderRecord* primary = body->primary;
    if (!body->live || primary == nullptr) continue;
    const btTransform& t = body->body->getWorldTransform();
    primary->worldShape.center = fromBt(t.getOrigin());
    // A sphere looks the same however it is turned, so its rotation is not refreshed here.
    if (!primary->isSphere()) primary->worldShape.rotation = fromBt(t.getRotation());
  }
}

bool PhysicsBodies::allStill() const {
  for (const auto& body : bodies_) {
    if (!body->live || body->primary == nullptr) continue;
    // The comparison is exact, with no threshold, so even the slowest drift keeps substeps
    // planned.
    if (velocityOf(*body->primary) != Vector3(0.0f)) return false;
    // The planner times a turning non-sphere by how far its points sweep.
    if (!body->primary->isSphere() && !body->body->getAngularVelocity().isZero()) return false;
  }
  return true;
}

Vector3 PhysicsBodies::velocityOf(const ColliderRecord& record) const {
  const BodyRecord* body = record.entry->body;
  if (body == nullptr || !body->live || !record.primary) return Vector3(0.0f);
  if (body->kinematic) return body->kinematicVelocity;
  return fromBt(body->body->getLinearVelocity());
}

Vector3 PhysicsBodies::velocityBeforeSubstep(const ColliderRecord& record) const {
  // A further collider on a body's object is carried with it, so it reports the body's
  // velocity too.
  const BodyRecord* body = record.entry->body;
  if (body == nullptr || !body->live) return Vector3(0.0f);
  return body->substepStartVelocity;
}

void PhysicsBodies::endStep() {
  for (auto& body : bodies_) {
    Rigidbody& rigidbody = *body->rigidbody;
    // Cleared before the live check, so forces given to an inactive body do not pile up until it
    // returns.
    rigidbody.pendingForce_ = Vector3(0.0f);
    rigidbody.pendingAcceleration_ = Vector3(0.0f);
    if (!body->live) continue;
    btRigidBody& rb = *body->body;
    rigidbody.velocity_ = fromBt(rb.getLinearVelocity());
    rigidbody.angularVelocity_ = fromBt(rb.getAngularVelocity());
    rigidbody.velocityWritten_ = false;
    if (body->kinematic) {
      // The next step starts where this one ended; if the object is not moved again, start and
      // target match and the velocity becomes zero.
      body->kinematicFromPosition = body->kinematicToPosition;
      body->kinematicFromRotation = body->kinematicToRotation;
      continue;
    }
    GameObject& object = *body->entry->object;
    const btTransform& t = rb.getWorldTransform();
    // A body at rest leaves its object (and the versions of its pose) untouched.
    if (t.getOrigin() == body->writtenTransform.getOrigin() &&
        t.getBasis() == body->writtenTransform.getBasis() &&
        object.poseVersion() == body->entry->seenPoseVersion) {
      continue;
    }
    body->writtenTransform = t;
    const Quaternion rotation = fromBt(t.getRotation());
    const Vector3 offset = body->primary != nullptr ? body->primary->scaledCenter : Vector3(0.0f);
    // A body that cannot turn leaves its object's rotation exactly as the game set it.
    const bool turns = !hasConstraint(rigidbody.constraints_, RigidbodyConstraints::FreezeRotation);
    const Quaternion objectRotation = turns ? rotation : object.rotation();
    // Reverses the offset added by place: a body at (1, 2, 0) with an unrotated offset of (0, 2,
    // 0) puts the object at (1, 0, 0).
    object.setPosition(fromBt(t.getOrigin()) - objectRotation * offset);
    if (turns) object.setRotation(rotation);
    placeOwnObjects(*body->entry, object.position(), objectRotation);
    // Taken after the writes above, so the next sync does not mistake them for a move made by the
    // game and place the body again.
    body->entry->seenPoseVersion = object.poseVersion();
  }
}

}  // namespace engine
