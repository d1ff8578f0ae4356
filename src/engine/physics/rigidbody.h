#pragma once
// A body the physics world moves: velocity, mass, the kinematic flag, gravity, drag and
// the axes it may not move along or turn about.

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace engine {

class PhysicsBodies;

// How addForce reads its vector.
enum class ForceMode {
  Force,           // mass x length / s^2, acting through the next fixed step
  Acceleration,    // length / s^2, acting through the next fixed step whatever the mass
  Impulse,         // mass x length / s, applied at once
  VelocityChange,  // length / s, applied at once whatever the mass
};

// World axes a body may not move along or turn about. Combine with | and test with
// hasConstraint.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = (1u << 0) | (1u << 1) | (1u << 2),
  FreezeRotation = (1u << 3) | (1u << 4) | (1u << 5),
  FreezeAll = (1u << 6) - 1,
};

[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a,
                                                       RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator&(RigidbodyConstraints a,
                                                       RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return RigidbodyConstraints(~std::uint32_t(a) & std::uint32_t(RigidbodyConstraints::FreezeAll));
}
// True when every axis of `flags` is frozen in `set`.
[[nodiscard]] constexpr bool hasConstraint(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (std::uint32_t(set) & std::uint32_t(flags)) == std::uint32_t(flags);
}

// Makes its object a body of the physics world. The body's shape is the first enabled
// collider of the same object (none: the body still moves but touches nothing); the
// centre of mass is that collider's centre.
//
// Values set here take effect at the next fixed step (or query); the velocities read
// back are those of the last step, or the values set since. Bodies never sleep, so a
// slow piece keeps sliding until its velocity is exactly zero.
//
// While its object is inactive the body takes no part in the simulation. At the first
// step (or query) that finds it inactive the body is stopped: its velocities become zero.
// Velocities set while it is inactive are kept and used when it comes back, at its
// object's pose of that moment. The component's own enabled flag has no effect.
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;

  // World units per second, world space. Components along frozen position axes are
  // dropped.
  [[nodiscard]] Vector3 velocity() const { return velocity_; }
  void setVelocity(const Vector3& velocity);
  // Radians per second about world axes. Components about frozen rotation axes are dropped.
  [[nodiscard]] Vector3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(const Vector3& angularVelocity);

  // Positive and finite; anything else is refused with a message and the mass stays.
  [[nodiscard]] float mass() const { return mass_; }
  void setMass(float mass);

  // A kinematic body follows its object's pose: moves made by the game between two steps
  // are played out during the next step at constant speed, pushing dynamic bodies as if
  // of infinite mass. Forces and gravity do not act on it. It starts from where its
  // object is when it becomes kinematic or comes back into the simulation.
  [[nodiscard]] bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  // Gravity is the world's (PhysicsWorld::gravity); it acts only on dynamic bodies and
  // only along axes not frozen.
  [[nodiscard]] bool useGravity() const { return useGravity_; }
  void setUseGravity(bool useGravity);

  [[nodiscard]] RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints);
  // The vertical freeze that keeps pieces on the board; clearing it lets the body fall.
  [[nodiscard]] bool freezePositionY() const {
    return hasConstraint(constraints_, RigidbodyConstraints::FreezePositionY);
  }
  void setFreezePositionY(bool freeze);
  // All three rotation axes at once.
  [[nodiscard]] bool freezeRotation() const {
    return hasConstraint(constraints_, RigidbodyConstraints::FreezeRotation);
  }
  void setFreezeRotation(bool freeze);

  // Drag makes the speed decay as exp(-drag x seconds), whatever the step length.
  // Non-negative and finite; anything else is refused with a message.
  [[nodiscard]] float drag() const { return drag_; }
  void setDrag(float drag);
  [[nodiscard]] float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float angularDrag);

  // Force and Acceleration act through the next fixed step and are then forgotten;
  // Impulse and VelocityChange change the velocity at once. Ignored on kinematic bodies;
  // a vector that is not finite is refused with a message.
  void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);

 private:
  friend class PhysicsBodies;
  [[nodiscard]] Vector3 withoutFrozenAxes(const Vector3& v) const;
  [[nodiscard]] Vector3 withoutFrozenRotation(const Vector3& w) const;
  void touchSettings() { ++settingsVersion_; }

  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  Vector3 pendingForce_{0.0f};
  Vector3 pendingAcceleration_{0.0f};
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool kinematic_ = false;
  bool useGravity_ = true;
  // Set when the game writes a velocity, so the world pushes it to the body.
  bool velocityWritten_ = false;
  std::uint32_t settingsVersion_ = 0;
};

}  // namespace engine
