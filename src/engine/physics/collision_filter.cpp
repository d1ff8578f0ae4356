/*
 * Decides whether two colliders may touch, from a bit matrix of layers, a sorted list of ignored
 * pairs and the state of both records. Bullet enters through needBroadphaseCollision, which finds
 * the records behind two proxies and passes them to allows. The answer does not depend on the
 * order of the pair.
 */
#include "engine/physics/collision_filter.h"

#include "engine/physics/physics_records.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

#include <algorithm>

namespace engine::physics_detail {

CollisionFilter::CollisionFilter() { layerMasks_.fill(~0u); }

void CollisionFilter::setLayerCollision(int a, int b, bool collide) {
  // Both layers must be in 0..31, the size of the table and of each mask. Turning off 3 against 5
  // clears bit 5 of mask 3 and bit 3 of mask 5, which keeps the matrix symmetric.
  const std::uint32_t bitA = 1u << a;
  const std::uint32_t bitB = 1u << b;
  if (collide) {
    layerMasks_[a] |= bitB;
    layerMasks_[b] |= bitA;
  } else {
    layerMasks_[a] &= ~bitB;
    layerMasks_[b] &= ~bitA;
  }
}

bool CollisionFilter::layersCollide(int a, int b) const {
  return (layerMasks_[a] & (1u << b)) != 0;
}

std::uint64_t CollisionFilter::pairKey(int a, int b) {
  const auto lo = std::uint32_t(std::min(a, b));
  const auto hi = std::uint32_t(std::max(a, b));
  // Ids 7 and 2 give 7 * 2^32 + 2 in either order. The widening comes before the shift because a
  // 32-bit value cannot be shifted by 32.
  return (std::uint64_t(hi) << 32) | lo;
}

bool CollisionFilter::setIgnored(int colliderIdA, int colliderIdB, bool ignore) {
  const std::uint64_t key = pairKey(colliderIdA, colliderIdB);
  // The search gives both the answer and the insertion point, so the list stays sorted for
  // isIgnored and holds no duplicates.
  auto it = std::lower_bound(ignored_.begin(), ignored_.end(), key);
  const bool present = it != ignored_.end() && *it == key;
  if (ignore == present) return false;
  if (ignore) {
    ignored_.insert(it, key);
  } else {
    ignored_.erase(it);
  }
  return true;
}

bool CollisionFilter::isIgnored(int colliderIdA, int colliderIdB) const {
  if (ignored_.empty()) return false;
  return std::binary_search(ignored_.begin(), ignored_.end(), pairKey(colliderIdA, colliderIdB));
}

bool CollisionFilter::allows(const ColliderRecord& a, const ColliderRecord& b) const {
  if (!a.live || !b.live || a.entry == b.entry) return false;
  // Two colliders without a body are rejected even if one is a trigger.
  if (!a.hasBody() && !b.hasBody()) return false;
  // Two solids neither of which can move in response have nothing to resolve.
  if (!a.trigger && !b.trigger && !a.isDynamic() && !b.isDynamic()) return false;
  if (!layersCollide(a.entry->seenLayer, b.entry->seenLayer)) return false;
  return !isIgnored(a.id, b.id);
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                              btBroadphaseProxy* proxy1) const {
  const ColliderRecord* a = recordOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
  const ColliderRecord* b = recordOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
  return a != nullptr && b != nullptr && allows(*a, *b);
}

}  // namespace engine::physics_detail
