/*
 * Checks and stores what the game asks of a body, ready for the physics world to pick up. Refused
 * input leaves the old value in place and prints a warning. Velocities stored here first pass
 * through withoutFrozenAxes or withoutFrozenRotation, so a frozen component stays zero, and
 * velocityWritten_ marks them as new. The other settings are announced by touchSettings, which
 * raises a version number. Forces either wait in the pending sums for the next fixed step or
 * change the velocity at once.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_warning.h"

#include <cmath>

namespace engine {

namespace {

bool isFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Vector3 Rigidbody::withoutFrozenAxes(const Vector3& v) const {
  using C = RigidbodyConstraints;
  return {hasConstraint(constraints_, C::FreezePositionX) ? 0.0f : v.x,
          hasConstraint(constraints_, C::FreezePositionY) ? 0.0f : v.y,
          hasConstraint(constraints_, C::FreezePositionZ) ? 0.0f : v.z};
}

Vector3 Rigidbody::withoutFrozenRotation(const Vector3& w) const {
  using C = RigidbodyConstraints;
  return {hasConstraint(constraints_, C::FreezeRotationX) ? 0.0f : w.x,
          hasConstraint(constraints_, C::FreezeRotationY) ? 0.0f : w.y,
          hasConstraint(constraints_, C::FreezeRotationZ) ? 0.0f : w.z};
}

void Rigidbody::setVelocity(const Vector3& velocity) {
  if (!isFinite(velocity)) {
    physicsWarning("velocity (%g, %g, %g) is not finite; kept the old one", velocity.x, velocity.y,
                   velocity.z);
    return;
  }
  velocity_ = withoutFrozenAxes(velocity);
  velocityWritten_ = true;
}

void Rigidbody::setAngularVelocity(const Vector3& angularVelocity) {
  if (!isFinite(angularVelocity)) {
    physicsWarning("angular velocity is not finite; kept the old one");
    return;
  }
  angularVelocity_ = withoutFrozenRotation(angularVelocity);
  velocityWritten_ = true;
}

void Rigidbody::setMass(float mass) {
  // The comparison is negated so that NaN, for which `mass > 0` is false, is refused too; infinity
  // needs its own test. addForce divides by mass_, so zero must not get in.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    physicsWarning("mass %g refused (must be positive and finite); kept %g", mass, mass_);
    return;
  }
  mass_ = mass;
  touchSettings();
}

void Rigidbody::setKinematic(bool kinematic) {
  // Setting the same value again returns before the version goes up, so it does not count as a
  // change.
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  touchSettings();
}

void Rigidbody::setUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  touchSettings();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
  // The mask drops bits outside the six known axes.
  constraints_ = constraints & RigidbodyConstraints::FreezeAll;
  // A frozen axis carries no motion from the moment it is frozen.
  velocity_ = withoutFrozenAxes(velocity_);
  angularVelocity_ = withoutFrozenRotation(angularVelocity_);
  // Zeroing a component here is a velocity write like any other and has to reach the simulated
  // body.
  velocityWritten_ = true;
  touchSettings();
}

// Changes one bit and leaves the other axes as they were: X and Y frozen (3) with Y cleared is 3 &
// 61 = 1, X alone. Going through setConstraints also clears the velocity along a newly frozen
// axis.
void Rigidbody::setFreezePositionY(bool freeze) {
  setConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezePositionY
                        : constraints_ & ~RigidbodyConstraints::FreezePositionY);
}

void Rigidbody::setFreezeRotation(bool freeze) {
  setConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::setDrag(float drag) {
  // Zero is accepted here, unlike for the mass: it means no decay.
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    physicsWarning("drag %g refused (must be non-negative and finite); kept %g", drag, drag_);
    return;
  }
  drag_ = drag;
  touchSettings();
}

void Rigidbody::setAngularDrag(float angularDrag) {
  if (!(angularDrag >= 0.0f) || !std::isfinite(angularDrag)) {
    physicsWarning("angular drag %g refused (must be non-negative and finite); kept %g",
                   angularDrag, angularDrag_);
    return;
  }
  angularDrag_ = angularDrag;
  touchSettings();
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
  if (!isFinite(force)) {
    physicsWarning("force (%g, %g, %g) is not finite; ignored", force.x, force.y, force.z);
    return;
  }
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      // Calls add up until the step, so two pushes of (1, 0, 0) act as one of (2, 0, 0).
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      // An impulse of 6 on a mass of 2 adds 3 to the speed; along a frozen axis it adds nothing.
      velocity_ += withoutFrozenAxes(force / mass_);
      velocityWritten_ = true;
      break;
    case ForceMode::VelocityChange:
      velocity_ += withoutFrozenAxes(force);
      velocityWritten_ = true;
      break;
  }
}

}  // namespace engine
