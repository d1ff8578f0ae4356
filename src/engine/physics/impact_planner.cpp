#include "engine/physics/impact_planner.h"

#include "engine/physics/bullet_glue.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_bodies.h"
#include "engine/physics/physics_records.h"

#include <algorithm>

namespace engine::physics_detail {

ImpactPlanner::ImpactPlanner() { entries_.reserve(256); }

void ImpactPlanner::gather(const PhysicsBodies& bodies) {
  entries_.clear();
  travelSpeed_ = 0.0f;
  fastestSpeed_ = 0.0f;
  for (const auto& record : bodies.colliders()) {
    if (!record->live) continue;
    Entry entry{record.get(),
                record->worldShape,
                bodies.velocityOf(*record),
                boundingRadius(record->worldShape),
                record->isDynamic() && record->isSphere(),
                record->trigger};
    entries_.push_back(entry);
  }
  for (const auto& body : bodies.bodies()) {
    if (!body->live || body->primary == nullptr) continue;
    // A sphere turning about its centre sweeps no new space.
    const float turning = body->primary->isSphere()
                              ? 0.0f
                              : length(fromBt(body->body->getAngularVelocity())) *
                                    boundingRadius(body->primary->worldShape);
    const float speed = length(bodies.velocityOf(*body->primary)) + turning;
    fastestSpeed_ = std::max(fastestSpeed_, speed);
    if (!body->kinematic && body->primary->isSphere()) continue;
    travelSpeed_ = std::max(travelSpeed_, speed);
  }
}

ImpactPlanner::Plan ImpactPlanner::plan(float limit, bool mayResolve,
                                        const CollisionFilter& filter) const {
  float best = limit;
  bool resolve = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& mover = entries_[i];
    if (!mover.mover) continue;
    const Vector3& center = mover.shape.center;
    const float radius = mover.shape.radius;
    for (std::size_t j = 0; j < entries_.size(); ++j) {
      const Entry& other = entries_[j];
      // A pair of moving spheres is planned once, from the first of the two.
      if (j == i || (other.mover && j < i)) continue;
      const Vector3 closing = mover.velocity - other.velocity;
      const float apart = distance(center, other.shape.center) - radius - other.bound;
      if (apart > length(closing) * best) continue;
      if (!filter.allows(*mover.record, *other.record)) continue;

      Vector3 outward;
      const float gap = coreDistance(other.shape, center, outward) - other.shape.radius - radius;
      if (gap <= 0.0f) {
        if (!mover.trigger && !other.trigger && dot(outward, closing) < -kResolveApproachSpeed) {
          resolve = true;
        }
        continue;
      }
      // Speculative contacts (Bullet keeps points up to kContactBreakingDistance apart)
      // could take a sliver off a bounce if a substep ended inside that band; at a band
      // forty times thinner than the overshoot this is left to chance.
      float hit = 0.0f;
      if (firstReach(other.shape, center, closing, other.shape.radius + radius - kOvershoot, best,
                     hit)) {
        best = hit;
      }
    }
  }
  if (resolve && mayResolve) best = std::min(best, kResolveSubstep);
  best = std::max(best, std::min(kMinSubstep, limit));
  return {std::min(best, limit), resolve && mayResolve};
}

}  // namespace engine::physics_detail
