#pragma once
// The shapes the physics world collides, triggers and queries: spheres, boxes and capsules.

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace engine {

class PhysicsBodies;
class Rigidbody;

enum class ColliderShape { Sphere, Box, Capsule };

// A collider follows its object's world pose (a move of any ancestor included) and is
// scaled by the object's lossy scale. On an object with a Rigidbody the first enabled
// collider is the body's shape; any other collider on that object follows the body step
// by step. On an object without one the collider is static (rails, pocket mouths); it may
// still be moved by the game, which the world treats as a teleport. Only a Rigidbody on
// the same object counts: a collider on a child of a body's object is static too.
//
// A collider takes part in the simulation and in queries only while it is enabled and its
// object is active in the hierarchy. Changes made here are seen at the next fixed step or
// query. Colliders on the same object never collide with each other.
//
// Materials combine by product: two colliders of restitution 0.95 meet at 0.9025, a sphere
// against a box of the default values at 0.76. Surfaces closing slower than 0.2 units per
// second meet without a bounce. Friction defaults to zero: lacquered pieces slide off
// each other and off the rails without picking up spin.
class Collider : public Component {
 public:
  [[nodiscard]] ColliderShape shape() const { return shape_; }

  // A trigger reports overlaps (onTriggerEnter / onTriggerExit) and never pushes.
  [[nodiscard]] bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);

  // 0 .. 1; values outside are clamped with a message.
  [[nodiscard]] float restitution() const { return restitution_; }
  void setRestitution(float restitution);
  // Non-negative; a negative or non-finite value is refused with a message.
  [[nodiscard]] float friction() const { return friction_; }
  void setFriction(float friction);

  // Offset of the shape from its object's origin, in the object's local space.
  [[nodiscard]] const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);

  // The Rigidbody on the same object, or nullptr for a static collider.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;

 protected:
  Collider(ColliderShape shape, float restitution) : shape_(shape), restitution_(restitution) {}
  // Called by the shape setters so the world rebuilds the shape.
  void touchGeometry() { ++geometryVersion_; }

 private:
  friend class PhysicsBodies;

  ColliderShape shape_;
  bool trigger_ = false;
  float restitution_;
  float friction_ = 0.0f;
  Vector3 center_{0.0f};
  // geometryVersion_ counts changes that need a new shape or a new place in the world;
  // materialVersion_ those the world applies in place.
  std::uint32_t geometryVersion_ = 0;
  std::uint32_t materialVersion_ = 0;
};

// Pieces and the striker.
class SphereCollider final : public Collider {
 public:
  static constexpr float kDefaultRestitution = 0.95f;
  explicit SphereCollider(float radius = 0.5f);

  // Positive and finite; anything else is refused with a message. The world radius is
  // this times the largest absolute component of the object's lossy scale.
  [[nodiscard]] float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  float radius_;
};

// Rails, walls, box-shaped triggers.
class BoxCollider final : public Collider {
 public:
  static constexpr float kDefaultRestitution = 0.8f;
  explicit BoxCollider(const Vector3& size = Vector3(1.0f));

  // Full edge lengths in the object's local axes; each positive and finite, or the size is
  // refused with a message.
  [[nodiscard]] const Vector3& size() const { return size_; }
  void setSize(const Vector3& size);

 private:
  Vector3 size_;
};

// The local axis a capsule's length runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
 public:
  static constexpr float kDefaultRestitution = 0.8f;
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                           CapsuleDirection direction = CapsuleDirection::Y);

  // Positive and finite, or refused with a message.
  [[nodiscard]] float radius() const { return radius_; }
  void setRadius(float radius);
  // End to end, caps included; a height below twice the radius makes a sphere. Non-negative
  // and finite, or refused with a message.
  [[nodiscard]] float height() const { return height_; }
  void setHeight(float height);
  [[nodiscard]] CapsuleDirection direction() const { return direction_; }
  void setDirection(CapsuleDirection direction);

 private:
  float radius_;
  float height_;
  CapsuleDirection direction_;
};

}  // namespace engine
