#pragma once
// The rigid-body world of one scene: it simulates the scene's Rigidbodies and Colliders on
// Bullet, delivers contact events to behaviours and answers ray, sphere and capsule
// queries.

#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/scene.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class Collider;

// Every layer; bit i of a mask selects layer i.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// Registers itself as an observer of the scene and picks up every Rigidbody and Collider
// attached before or after. It must be destroyed before the scene. Units are the scene's
// world units and seconds.
class PhysicsWorld final : public SceneObserver {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step of dt seconds (the engine passes 0.02 after the game's fixedUpdate
  // callbacks). In order:
  //  1. Takes in what the game changed since the last step: components added, objects
  //     moved (a move of any ancestor included), activated or deactivated, colliders
  //     enabled, resized or switched to or from trigger, layers, velocities, forces.
  //  2. Advances Bullet in substeps timed to the impacts of the moving spheres: each
  //     substep ends just after the earliest impact or trigger entry, so no sphere
  //     passes through another or through a rail at any speed and glancing hits leave
  //     along their true normals. Kinematic and non-sphere bodies move at most
  //     maxSubstepTravel() per substep. A step with more than 64 substeps (a pile of
  //     simultaneous impacts) finishes with every body held to that travel.
  //  3. Writes the poses of dynamic bodies back to their objects and their velocities
  //     to their Rigidbodies.
  //  4. Delivers the step's events, in the order Bullet reported the pairs, to the
  //     enabled behaviours of both objects: onTriggerEnter / onTriggerExit when a pair
  //     with a trigger starts or stops overlapping, onCollisionEnter when two solids
  //     start touching (normal from the other object towards the receiver). A handler
  //     may deactivate either object; events later in the step that involve an object
  //     deactivated by a handler are dropped. An object that leaves the simulation while
  //     inside a trigger (deactivated, collider disabled) leaves it at the next step:
  //     onTriggerExit reaches the trigger's object after that step.
  //     Events need a Rigidbody on at least one of the two objects, and a solid pair a
  //     dynamic one: two static or kinematic solids never touch.
  // dt <= 0 does nothing; a dt that is not finite, or a call from a contact handler, is
  // refused with a message.
  void step(float dt);

  // Applied to every dynamic body with useGravity, along its unfrozen axes. The default is
  // (0, -9.81, 0) world units per second squared: the scene's unit is taken as a metre.
  void setGravity(const Vector3& gravity);
  [[nodiscard]] Vector3 gravity() const;

  // Whether colliders on layers a and b (0 .. 31) touch and trigger each other; all pairs
  // do by default. Queries ignore this matrix and use their own masks. Out-of-range
  // layers are refused with a message.
  void setLayerCollision(int a, int b, bool collide);
  [[nodiscard]] bool layersCollide(int a, int b) const;
  // A pair of colliders that never touch nor trigger each other (or do again).
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  [[nodiscard]] bool isIgnoringCollision(const Collider& a, const Collider& b) const;

  // --- Queries ---------------------------------------------------------------------
  // Queries see the scene as it is now: objects moved since the last step are taken in
  // first. Only colliders in the simulation whose object's layer is in layerMask are
  // seen; triggers only when hitTriggers. A direction is normalised; a zero or
  // non-finite direction, origin or radius, or a distance that is negative or NaN,
  // finds nothing. Distances beyond kMaxQueryDistance are cut to it.
  static constexpr float kMaxQueryDistance = 1.0e5f;

  // The first surface along the ray. A collider the origin is inside of is not seen.
  [[nodiscard]] bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers = true);
  // The first collider a sphere of `radius` meets when its centre moves from origin along
  // direction; hit.distance is how far the centre travelled, hit.point the point of
  // contact. Colliders the sphere already touches at origin are not seen.
  [[nodiscard]] bool sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                                bool hitTriggers = true);
  // Colliders overlapping or touching the sphere, each once, written to results; returns
  // how many were written (at most results.size(); further ones are left out).
  [[nodiscard]] int overlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                  std::span<Collider*> results, bool hitTriggers = true);
  // Whether any collider overlaps the capsule around the segment pointA..pointB.
  [[nodiscard]] bool checkCapsule(const Vector3& pointA, const Vector3& pointB, float radius,
                                  std::uint32_t layerMask, bool hitTriggers = true);

  // Takes in what the game changed since the last step, as step() and every query do
  // first. Public for callers that read Bullet-side state through other means.
  void syncTransforms();

  // --- Tuning ----------------------------------------------------------------------
  // How far a kinematic or non-sphere body may move in one substep (default 0.5, the
  // radius of a piece). Positive and finite, or refused with a message.
  void setMaxSubstepTravel(float distance);
  [[nodiscard]] float maxSubstepTravel() const;
  // Substeps the last step took.
  [[nodiscard]] int lastSubstepCount() const;

  // SceneObserver
  void componentAdded(Component& component) override;

  // The Bullet side; defined in physics_world_impl.h, for the physics layer's own files.
  struct Impl;

 private:
  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
