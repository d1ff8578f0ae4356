#pragma once
// Keeps the Bullet world in step with the scene: one Bullet object per collider, one
// btRigidBody per Rigidbody, built when components appear or change and moved when their
// objects move. Internal to src/engine/physics.

#include "engine/core/math.h"
#include "engine/physics/physics_records.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;

class PhysicsBodies {
 public:
  explicit PhysicsBodies(btDiscreteDynamicsWorld& world);
  ~PhysicsBodies();
  PhysicsBodies(const PhysicsBodies&) = delete;
  PhysicsBodies& operator=(const PhysicsBodies&) = delete;

  // Starts keeping records for a Rigidbody or a Collider; other components are ignored.
  void add(Component& component);

  // Brings the Bullet side up to date with the scene: objects that appeared, changed shape,
  // were (de)activated or enabled, changed layer or were moved. Cheap when nothing changed.
  void sync();

  void setGravity(const Vector3& gravity);
  [[nodiscard]] const Vector3& gravity() const { return gravity_; }

  // The next sync re-adds the objects concerned so Bullet re-filters their pairs.
  void markLayerDirty(int layer);
  void markDirty(const Collider& collider);

  [[nodiscard]] physics_detail::ColliderRecord* find(const Collider& collider) const;
  [[nodiscard]] const std::vector<std::unique_ptr<physics_detail::ColliderRecord>>& colliders()
      const {
    return colliders_;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<physics_detail::BodyRecord>>& bodies() const {
    return bodies_;
  }

  // --- One fixed step ----------------------------------------------------------------
  // Kinematic bodies go back to where the last step left them and get the velocity that
  // carries them to their object's pose by the end of the step.
  void beginStep(float dt);
  // Before each substep ending at endTime (seconds into the step of length dt): kinematic
  // poses of that moment, the step's forces, and the velocities the events will quote.
  void prepareSubstep(double endTime, float dt);
  // The world shapes of everything on a body, as the impact planner reads them.
  void refreshMovingShapes();
  // True when no body moves or turns now (every one asleep, frozen or kinematic and
  // still): a substep then meets no impact, so it needs no planning.
  [[nodiscard]] bool allStill() const;
  // Writes dynamic bodies' poses and velocities back to their objects and components and
  // forgets the step's forces.
  void endStep();

  // The velocity of the body whose shape the collider is, now (zero for any other
  // collider: within a step only a body's own shape moves), and that of the body on the
  // collider's object as it was when the current substep began (zero for a static one).
  [[nodiscard]] Vector3 velocityOf(const physics_detail::ColliderRecord& record) const;
  [[nodiscard]] Vector3 velocityBeforeSubstep(const physics_detail::ColliderRecord& record) const;

 private:
  physics_detail::ObjectEntry& entryFor(GameObject& object);
  void syncEntry(physics_detail::ObjectEntry& entry);
  void rebuild(physics_detail::ObjectEntry& entry);
  void buildShape(physics_detail::ColliderRecord& record, const Vector3& lossyScale);
  void configureBody(physics_detail::BodyRecord& body);
  void applySettings(physics_detail::BodyRecord& body);
  void applyMaterial(physics_detail::ColliderRecord& record);
  void pushVelocity(physics_detail::BodyRecord& body);
  // Puts every Bullet object of the entry at its object's pose; `teleport` keeps a
  // kinematic body's starting pose so the next step still plays out the move.
  void place(physics_detail::ObjectEntry& entry, bool teleport);
  void placeOwnObjects(physics_detail::ObjectEntry& entry, const Vector3& position,
                       const Quaternion& rotation);
  void attach(physics_detail::ObjectEntry& entry);
  void detach(physics_detail::ObjectEntry& entry);

  btDiscreteDynamicsWorld& world_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies_;
  std::vector<std::unique_ptr<physics_detail::ObjectEntry>> entries_;
  std::unordered_map<const GameObject*, physics_detail::ObjectEntry*> entryByObject_;
  std::unordered_map<const Collider*, physics_detail::ColliderRecord*> recordByCollider_;
};

}  // namespace engine
