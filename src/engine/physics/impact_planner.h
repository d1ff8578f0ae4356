#pragma once
// Chooses the length of each substep so that every moving sphere meets its first surface
// exactly: the substep ends when the earliest impact (or trigger entry) among the moving
// spheres has just happened, at a small overlap, and the solver resolves it at the start
// of the next. Exact timing keeps contact normals true for glancing hits and rules out
// tunnelling whatever the speed; spheres need no other limit on how far they travel.
// Other moving shapes (kinematic bodies, dynamic boxes and capsules) are held to a
// distance per substep instead. Internal to src/engine/physics.

#include "engine/physics/rounded_shape.h"

#include <vector>

namespace engine {
class PhysicsBodies;
}

namespace engine::physics_detail {

class CollisionFilter;
struct ColliderRecord;

class ImpactPlanner {
 public:
  // How deep a planned impact goes before the solver sees it. Small enough to leave the
  // normal of a glancing hit within a fraction of a degree, large enough that float
  // rounding cannot leave the pair just apart.
  static constexpr float kOvershoot = 5.0e-4f;
  // No substep is shorter; impacts closer together than this are resolved together.
  static constexpr float kMinSubstep = 1.0e-5f;
  // After an impact the solver changes velocities before the bodies move on, so the next
  // substep, planned with the old velocities, is kept this short; the one after it is
  // planned with the new ones.
  static constexpr float kResolveSubstep = 1.0e-5f;
  // Pairs touching and closing slower than this need no such short substep: Bullet gives
  // them no bounce, and the change of velocity is too small to matter over one step.
  static constexpr float kResolveApproachSpeed = 0.2f;

  ImpactPlanner();

  // Reads the live colliders, their world shapes and their velocities for this substep.
  void gather(const PhysicsBodies& bodies);

  struct Plan {
    float length;
    bool resolving;  // shortened because the solver is about to resolve an impact
  };
  // The next substep, no longer than `limit` (itself no longer than what is left of the
  // step) and no shorter than kMinSubstep unless that is all that is left.
  [[nodiscard]] Plan plan(float limit, bool mayResolve, const CollisionFilter& filter) const;

  // The fastest any non-sphere body moves (its points included, for a turning one).
  [[nodiscard]] float travelSpeed() const { return travelSpeed_; }
  // The fastest any body moves, spheres included.
  [[nodiscard]] float fastestSpeed() const { return fastestSpeed_; }

 private:
  struct Entry {
    const ColliderRecord* record;
    RoundedShape shape;
    Vector3 velocity;
    float bound;
    bool mover;  // a dynamic sphere
    bool trigger;
  };

  std::vector<Entry> entries_;
  float travelSpeed_ = 0.0f;
  float fastestSpeed_ = 0.0f;
};

}  // namespace engine::physics_detail
