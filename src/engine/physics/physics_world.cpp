#include "engine/physics/physics_world.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_warning.h"
#include "engine/physics/bullet_allocator.h"
#include "engine/physics/physics_world_impl.h"

#include <cmath>

namespace engine {

namespace {

// Shorter than this Bullet does not step at all (it treats the length as zero).
constexpr double kTimeEpsilon = 2.0e-7;
// A step with more impacts than this finishes in substeps of bounded travel instead:
// a cluster of pieces all touching must not make one step cost without limit.
constexpr int kMaxPlannedSubsteps = 64;
constexpr int kMaxResolvingSubsteps = 32;

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

// The next substep while something moves: as long as the planner allows, within a travel
// limit for the bodies it does not time (and, past its budget, for every body).
float plannedSubstep(PhysicsWorld::Impl& w, float remaining, int substeps, int& resolving) {
  w.planner.gather(w.bodies);
  const bool planned = substeps < kMaxPlannedSubsteps;
  const float speed = planned ? w.planner.travelSpeed() : w.planner.fastestSpeed();
  float limit = remaining;
  if (speed * remaining > w.maxSubstepTravel) {
    limit = remaining / std::ceil(speed * remaining / w.maxSubstepTravel);
  }
  if (!planned) return limit;
  const auto plan = w.planner.plan(limit, resolving < kMaxResolvingSubsteps, w.filter);
  if (plan.resolving) ++resolving;
  return plan.length;
}

}  // namespace

BulletPoolsFirst::BulletPoolsFirst() { physics_detail::useBulletPools(); }

PhysicsWorld::Impl::Impl() {
  // Bullet's general convex test (GJK) finds the face of a long rail by its corner
  // points and stops once the distance is right to a relative tolerance, which tilts
  // the normal by a degree or two; the closed form for a sphere against a box is exact
  // and models the box's rounded edges the way the impact planner does.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             &sphereBox);
  dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             &boxSphere);
  world.getDispatchInfo().m_useContinuous = false;
  // Static colliders are moved only by teleports, which update their bounds themselves.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Warm starting carries a bounce's impulse into the next substep, which the solver then
  // has to take back out; with impacts resolved in one substep it only costs accuracy.
  world.getSolverInfo().m_solverMode &= ~SOLVER_USE_WARMSTARTING;
  // Bullet pushes overlapping bodies apart through their real velocity unless the overlap
  // is deeper than this threshold; at the planner's tiny overlap and substep that push
  // would add speed to every bounce. Every overlap is resolved by the separate position
  // pass instead.
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = 1.0e30f;
  // Contacts closing slower than this do not bounce (so pieces at rest against each other
  // stay at rest); the planner knows such impacts need no separate substep.
  world.getSolverInfo().m_restitutionVelocityThreshold =
      physics_detail::ImpactPlanner::kResolveApproachSpeed;
  world.setGravity(btVector3(0.0f, 0.0f, 0.0f));
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  scene_.addObserver(*this);
}

PhysicsWorld::~PhysicsWorld() { scene_.removeObserver(*this); }

void PhysicsWorld::componentAdded(Component& component) { impl_->bodies.add(component); }

void PhysicsWorld::syncTransforms() {
  impl_->bodies.sync();
  impl_->bodies.refreshMovingShapes();
}

void PhysicsWorld::step(float dt) {
  if (!std::isfinite(dt)) {
    physicsWarning("step length %g refused", dt);
    return;
  }
  if (dt <= 0.0f) return;
  Impl& w = *impl_;
  if (w.stepping || w.tracker.delivering()) {
    physicsWarning("step called from a contact handler; ignored");
    return;
  }
  w.stepping = true;
  w.bodies.sync();
  w.bodies.beginStep(dt);

  double elapsed = 0.0;
  int substeps = 0;
  int resolving = 0;
  while (double(dt) - elapsed > kTimeEpsilon) {
    const float remaining = float(double(dt) - elapsed);
    w.bodies.refreshMovingShapes();
    float h = remaining;
    // With nothing moving the planner would give the whole step: a board at rest skips
    // its work (gathering every collider, testing every pair).
    if (!w.bodies.allStill()) h = plannedSubstep(w, remaining, substeps, resolving);
    if (double(dt) - (elapsed + h) <= kTimeEpsilon) h = remaining;

    w.bodies.prepareSubstep(elapsed + h, dt);
    w.world.stepSimulation(h, 0, h);
    w.tracker.scan(w.dispatcher, w.bodies);
    elapsed += h;
    ++substeps;
  }
  // Bullet computes bounds before it moves the bodies; queries after the step need
  // them where the bodies ended up.
  w.world.updateAabbs();
  w.bodies.endStep();
  w.lastSubstepCount = substeps;
  w.stepping = false;
  w.tracker.deliver();
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
    physicsWarning("gravity is not finite; kept the old one");
    return;
  }
  impl_->bodies.setGravity(gravity);
}

Vector3 PhysicsWorld::gravity() const { return impl_->bodies.gravity(); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) {
    physicsWarning("layer collision %d, %d refused: layers are 0 .. 31", a, b);
    return;
  }
  if (impl_->filter.layersCollide(a, b) == collide) return;
  impl_->filter.setLayerCollision(a, b, collide);
  impl_->bodies.markLayerDirty(a);
  impl_->bodies.markLayerDirty(b);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return validLayer(a) && validLayer(b) && impl_->filter.layersCollide(a, b);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  const physics_detail::ColliderRecord* ra = impl_->bodies.find(a);
  const physics_detail::ColliderRecord* rb = impl_->bodies.find(b);
  if (ra == nullptr || rb == nullptr) {
    physicsWarning("ignoreCollision: a collider does not belong to this world's scene");
    return;
  }
  if (impl_->filter.setIgnored(ra->id, rb->id, ignore)) impl_->bodies.markDirty(a);
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
  const physics_detail::ColliderRecord* ra = impl_->bodies.find(a);
  const physics_detail::ColliderRecord* rb = impl_->bodies.find(b);
  return ra != nullptr && rb != nullptr && impl_->filter.isIgnored(ra->id, rb->id);
}

void PhysicsWorld::setMaxSubstepTravel(float distance) {
  if (!(distance > 0.0f) || !std::isfinite(distance)) {
    physicsWarning("substep travel %g refused (must be positive and finite)", distance);
    return;
  }
  impl_->maxSubstepTravel = distance;
}

float PhysicsWorld::maxSubstepTravel() const { return impl_->maxSubstepTravel; }

int PhysicsWorld::lastSubstepCount() const { return impl_->lastSubstepCount; }

}  // namespace engine
