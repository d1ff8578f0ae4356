#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/game_object.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::ColliderRecord;
using physics_detail::fromBt;
using physics_detail::recordOf;
using physics_detail::toBt;

namespace {

bool isFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a query with this mask may see.
struct QueryFilter {
  std::uint32_t layerMask;
  bool hitTriggers;

  [[nodiscard]] const ColliderRecord* visible(const void* clientObject) const {
    const ColliderRecord* record = recordOf(static_cast<const btCollisionObject*>(clientObject));
    if (record == nullptr || !record->live) return nullptr;
    if ((layerMask & (1u << record->entry->seenLayer)) == 0) return nullptr;
    if (record->trigger && !hitTriggers) return nullptr;
    return record;
  }
};

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {
    // Bullet's default ray test against convex shapes iterates to a loose tolerance and
    // can miss a sphere's normal by degrees on a grazing ray; the GJK cast is exact.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.visible(proxy->m_clientObject) != nullptr;
  }
  QueryFilter filter;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.visible(proxy->m_clientObject) != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    // A collider touched at the start reports a hit at zero; it is not in the way.
    if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  QueryFilter filter;
};

// Calls `found` once for every visible collider the query object overlaps.
template <typename Found>
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& q, QueryFilter f, Found& cb)
      : query(q), filter(f), found(cb) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.visible(proxy->m_clientObject) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                           int, const btCollisionObjectWrapper* wrap1, int, int) override {
    if (point.getDistance() > 0.0f) return 0.0f;
    const btCollisionObject* other = wrap0->getCollisionObject() == &query
                                         ? wrap1->getCollisionObject()
                                         : wrap0->getCollisionObject();
    if (const ColliderRecord* record = filter.visible(other)) found(*record);
    return 0.0f;
  }
  const btCollisionObject& query;
  QueryFilter filter;
  Found& found;
};

// A normalised direction and a usable distance, or false for input that finds nothing.
bool prepareCast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 Vector3& unit, float& distance) {
  if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) {
    return false;
  }
  unit = normalise(direction);
  if (unit == Vector3(0.0f)) return false;
  distance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  return true;
}

// The rotation that takes +y to `direction` (Bullet's capsule runs along its local y).
Quaternion turnUpTo(const Vector3& direction) {
  const Vector3 to = normalise(direction);
  if (to == Vector3(0.0f)) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  const float cosine = dot(axis::up, to);
  if (cosine < -0.999999f) return Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
  const Vector3 turn = cross(axis::up, to);
  return glm::normalize(Quaternion(1.0f + cosine, turn.x, turn.y, turn.z));
}

void fillHit(RaycastHit& hit, const ColliderRecord& record, const btVector3& point,
             const btVector3& normal, float distance) {
  hit.object = &record.object();
  hit.collider = record.collider;
  hit.point = fromBt(point);
  hit.normal = normalise(fromBt(normal));
  hit.distance = distance;
}

}  // namespace

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  Vector3 unit;
  float distance = 0.0f;
  if (!prepareCast(origin, direction, maxDistance, unit, distance)) return false;
  syncTransforms();
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + unit * distance);
  RayCallback callback(from, to, {layerMask, hitTriggers});
  impl_->world.rayTest(from, to, callback);
  const ColliderRecord* record =
      callback.hasHit() ? recordOf(callback.m_collisionObject) : nullptr;
  if (record == nullptr) return false;
  fillHit(hit, *record, callback.m_hitPointWorld, callback.m_hitNormalWorld,
          callback.m_closestHitFraction * distance);
  return true;
}

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                              bool hitTriggers) {
  Vector3 unit;
  float distance = 0.0f;
  if (!(radius > 0.0f) || !std::isfinite(radius) ||
      !prepareCast(origin, direction, maxDistance, unit, distance)) {
    return false;
  }
  syncTransforms();
  btSphereShape sphere(radius);
  const btTransform from = toBt(origin, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  const btTransform to = toBt(origin + unit * distance, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  SweepCallback callback(from.getOrigin(), to.getOrigin(), {layerMask, hitTriggers});
  impl_->world.convexSweepTest(&sphere, from, to, callback);
  const ColliderRecord* record =
      callback.hasHit() ? recordOf(callback.m_hitCollisionObject) : nullptr;
  if (record == nullptr) return false;
  fillHit(hit, *record, callback.m_hitPointWorld, callback.m_hitNormalWorld,
          callback.m_closestHitFraction * distance);
  return true;
}

int PhysicsWorld::overlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                std::span<Collider*> results, bool hitTriggers) {
  if (!isFinite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return 0;
  syncTransforms();
  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(toBt(center, Quaternion(1.0f, 0.0f, 0.0f, 0.0f)));
  std::size_t count = 0;
  auto found = [&](const ColliderRecord& record) {
    auto written = results.first(count);
    if (count == results.size() ||
        std::find(written.begin(), written.end(), record.collider) != written.end()) {
      return;
    }
    results[count++] = record.collider;
  };
  OverlapCallback callback(query, {layerMask, hitTriggers}, found);
  impl_->world.contactTest(&query, callback);
  return int(count);
}

bool PhysicsWorld::checkCapsule(const Vector3& pointA, const Vector3& pointB, float radius,
                                std::uint32_t layerMask, bool hitTriggers) {
  if (!isFinite(pointA) || !isFinite(pointB) || !(radius > 0.0f) || !std::isfinite(radius)) {
    return false;
  }
  syncTransforms();
  const Vector3 segment = pointB - pointA;
  const float span = length(segment);
  btCapsuleShape capsule(radius, span);
  btCollisionObject query;
  query.setCollisionShape(&capsule);
  query.setWorldTransform(toBt(0.5f * (pointA + pointB), turnUpTo(segment)));
  bool any = false;
  auto found = [&](const ColliderRecord&) { any = true; };
  OverlapCallback callback(query, {layerMask, hitTriggers}, found);
  impl_->world.contactTest(&query, callback);
  return any;
}

}  // namespace engine
