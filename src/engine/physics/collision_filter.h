#pragma once
// Which pairs of colliders may touch: the layer matrix, the pairs set never to collide,
// and the rules every pair obeys. Consulted by Bullet when a pair first overlaps and by the
// impact planner on every substep. Internal to src/engine/physics.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine::physics_detail {

struct ColliderRecord;

class CollisionFilter final : public btOverlapFilterCallback {
 public:
  CollisionFilter();

  void setLayerCollision(int a, int b, bool collide);
  [[nodiscard]] bool layersCollide(int a, int b) const;
  // Returns whether the set changed.
  bool setIgnored(int colliderIdA, int colliderIdB, bool ignore);
  [[nodiscard]] bool isIgnored(int colliderIdA, int colliderIdB) const;

  // Both in the simulation, on different objects, at least one on a body, a trigger or a
  // dynamic body among them, layers that collide and not a pair set to be ignored.
  [[nodiscard]] bool allows(const ColliderRecord& a, const ColliderRecord& b) const;

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  static std::uint64_t pairKey(int a, int b);

  std::array<std::uint32_t, 32> layerMasks_;
  std::vector<std::uint64_t> ignored_;  // sorted
};

}  // namespace engine::physics_detail
