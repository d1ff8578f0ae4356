#pragma once
// The parts of a PhysicsWorld, shared by its step and its queries. Internal to
// src/engine/physics.

#include "engine/physics/collision_filter.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/impact_planner.h"
#include "engine/physics/physics_bodies.h"
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

namespace physics_detail {

// Bullet's own continuous collision is off (the impact planner times the substeps), so
// the predictive contacts it would otherwise prepare every substep are skipped.
class SubstepWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar /*timeStep*/) override {}
};

}  // namespace physics_detail

// Puts Bullet's heap on its pools before the first of Impl's members allocates.
struct BulletPoolsFirst {
  BulletPoolsFirst();
};

struct PhysicsWorld::Impl : private BulletPoolsFirst {
  Impl();

  // Bullet's pools are sized for thousands of touching pairs by default (4.4 MB); a board
  // has a few hundred at most, and a pool that runs out falls back to the heap.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  btDefaultCollisionConfiguration configuration{poolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  // Sphere against box in closed form (see Impl()); the second one has the box first.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Before the Bullet world, whose pair cache calls it.
  physics_detail::CollisionFilter filter;
  physics_detail::SubstepWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // After the Bullet world: it removes its objects from the world when destroyed.
  PhysicsBodies bodies{world};
  physics_detail::ContactTracker tracker;
  physics_detail::ImpactPlanner planner;

  float maxSubstepTravel = 0.5f;
  int lastSubstepCount = 0;
  bool stepping = false;
};

}  // namespace engine
