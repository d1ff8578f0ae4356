#pragma once
// What the physics world keeps for each collider, each Rigidbody and each object that has
// either. Internal to src/engine/physics; records live as long as the world.

#include "engine/core/math.h"
#include "engine/physics/rounded_shape.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

struct BodyRecord;
struct ObjectEntry;

struct ColliderRecord {
  Collider* collider = nullptr;
  ObjectEntry* entry = nullptr;
  int id = 0;

  std::unique_ptr<btCollisionShape> shape;
  // The Bullet object of a static collider or of a further collider on a body's object;
  // the body's own shape lives in its btRigidBody instead.
  std::unique_ptr<btCollisionObject> ownObject;
  // The object Bullet holds for this collider (ownObject or the body), or nullptr.
  btCollisionObject* bullet = nullptr;

  // The shape in its own frame (centre and rotation unset), and its offset from the
  // object's origin in the object's scaled local frame.
  RoundedShape localShape;
  Vector3 scaledCenter{0.0f};
  // The shape where it is now; kept for static colliders, refreshed for moving ones.
  RoundedShape worldShape;

  bool primary = false;  // this collider is its body's shape
  bool live = false;     // in the simulation and visible to queries
  bool trigger = false;
  bool inWorld = false;  // ownObject has been added to the Bullet world

  // What the Bullet side was built from.
  bool builtEnabled = false;
  std::uint32_t builtGeometryVersion = ~0u;
  std::uint32_t appliedMaterialVersion = ~0u;
  Vector3 builtScale{-1.0f};

  [[nodiscard]] GameObject& object() const;
  [[nodiscard]] bool hasBody() const;
  // The shape of a body that is neither kinematic nor static.
  [[nodiscard]] bool isDynamic() const;
  [[nodiscard]] bool isSphere() const { return localShape.kind == CoreKind::Point; }
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  ObjectEntry* entry = nullptr;

  std::unique_ptr<btRigidBody> body;
  // The shape of a body none of whose colliders is enabled: it moves but touches nothing.
  std::unique_ptr<btEmptyShape> emptyShape;
  ColliderRecord* primary = nullptr;

  bool live = false;
  bool inWorld = false;
  bool kinematic = false;
  std::uint32_t appliedSettingsVersion = ~0u;

  // A kinematic body plays out the move from the pose of the last step to its object's
  // pose of now during the step; queries in between already see it at the target.
  Vector3 kinematicFromPosition{0.0f};
  Quaternion kinematicFromRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 kinematicToPosition{0.0f};
  Quaternion kinematicToRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 kinematicVelocity{0.0f};

  // Velocity at the start of the current substep, for the events it produces.
  Vector3 substepStartVelocity{0.0f};
  // The body's transform when it last wrote its object's pose.
  btTransform writtenTransform = btTransform::getIdentity();
};

struct ObjectEntry {
  GameObject* object = nullptr;
  BodyRecord* body = nullptr;
  std::vector<ColliderRecord*> colliders;  // in attach order

  bool structureDirty = true;
  std::uint32_t seenPoseVersion = ~0u;
  bool seenActive = false;
  int seenLayer = 0;
};

// The record behind a Bullet object, or nullptr for one that stands for no collider.
[[nodiscard]] inline ColliderRecord* recordOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<ColliderRecord*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine::physics_detail
