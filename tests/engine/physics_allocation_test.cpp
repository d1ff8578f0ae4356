// Bodies leaving the simulation and coming back (pocketed pieces on a new board) reuse
// what Bullet freed: once the first rounds have filled its pools, no round allocates.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/bullet_allocator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "support/allocation_counter.h"

namespace {

using namespace engine;

TEST(PhysicsAllocation, BodiesPutBackIntoTheSimulationAllocateNothing) {
  Scene scene;
  PhysicsWorld world(scene);
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 19; ++i) {
    GameObject& o = scene.createObject("piece");
    o.setPosition({-6.0f + 3.0f * float(i % 5), 3.6f, -6.0f + 3.0f * float(i / 5)});
    o.addComponent<SphereCollider>(0.5f);
    o.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezePositionY |
                                               RigidbodyConstraints::FreezeRotation);
    pieces.push_back(&o);
  }
  GameObject& rail = scene.createObject("rail");
  rail.setPosition({0.0f, 3.6f, 10.0f});
  rail.addComponent<BoxCollider>(Vector3(30.0f, 2.0f, 1.5f));

  // Pieces taken off one by one and all put back, with steps between, as a board ends.
  const auto board = [&] {
    for (GameObject* piece : pieces) {
      piece->setActive(false);
      world.step(0.02f);
    }
    for (GameObject* piece : pieces) piece->setActive(true);
    world.step(0.02f);
    // And a shot: the pieces move into each other and the rail.
    for (GameObject* piece : pieces) piece->getComponent<Rigidbody>()->setVelocity({0, 0, 8.0f});
    for (int s = 0; s < 50; ++s) world.step(0.02f);
    for (GameObject* piece : pieces) {
      piece->getComponent<Rigidbody>()->setVelocity({0, 0, 0});
      piece->setPosition({piece->position().x, 3.6f, piece->position().z - 8.0f});
    }
  };
  for (int i = 0; i < 3; ++i) board();
  // Bullet's blocks do come from the pools (so the counts below see them).
  EXPECT_GT(physics_detail::bulletHeapAllocations(), 0u);

  const std::uint64_t warm = physics_detail::bulletHeapAllocations();
  testing_support::AllocationCounter counter;
  for (int i = 0; i < 5; ++i) board();
  EXPECT_EQ(counter.count(), 0);
  EXPECT_EQ(physics_detail::bulletHeapAllocations(), warm);
  // The bodies did leave and come back: the last one put back is in the world again.
  EXPECT_TRUE(pieces.back()->activeInHierarchy());
}

}  // namespace
