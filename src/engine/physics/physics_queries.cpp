/*
 * Answers ray, sphere and capsule queries against the colliders currently in the simulation. Each
 * public query first rejects unusable input, then calls syncTransforms, because the filter and the
 * geometry tests read state that the sync refreshes. Rays and sphere casts share castSphere, and
 * overlapSphere likewise lets the broadphase propose candidates and measures them against their
 * worldShape. checkCapsule instead hands a temporary Bullet object to contactTest. Since syncing
 * changes the world, a query is not a read-only operation on it.
 */
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::ColliderRecord;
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

  // Returns null for whatever the query must skip, including Bullet objects without a collider
  // record. The layer tested is the entry's seenLayer, not the object's own, so it is only as
  // current as the last sync.
  [[nodiscard]] const ColliderRecord* visible(const void* clientObject) const {
    const ColliderRecord* record = recordOf(static_cast<const btCollisionObject*>(clientObject));
    if (record == nullptr || !record->live) return nullptr;
    if ((layerMask & (1u << record->entry->seenLayer)) == 0) return nullptr;
    if (record->trigger && !hitTriggers) return nullptr;
    return record;
  }
};

// Bullet's broadphase picks the candidates; the hit itself is solved in closed form on
// the same rounded shapes the simulation uses. (Bullet's own ray and convex casts
// iterate to a tolerance that leaves a grazing hit on a sphere millimetres and tenths
// of a degree off, which an aiming guide would show.)
struct CastCallback final : btBroadphaseRayCallback {
  CastCallback(const Vector3& from, const Vector3& unit, float maxDistance, float castRadius,
               QueryFilter f)
      : origin(from), direction(unit), inflate(castRadius), filter(f) {
    for (int i = 0; i < 3; ++i) {
      // A zero component would divide by zero, so it gets a huge inverse instead. A cast straight
      // down, (0, -1, 0), has -1 as its middle inverse and only the middle sign set.
      m_rayDirectionInverse[i] = unit[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / unit[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    // The direction has unit length, so this limit is a plain distance along the cast. It starts
    // as the full reach and shrinks to the nearest hit found so far.
    m_lambda_max = maxDistance;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const ColliderRecord* record = filter.visible(proxy->m_clientObject);
    if (record == nullptr) return true;
    const physics_detail::RoundedShape& shape = record->worldShape;
    float t = 0.0f;
    // Moving a sphere against a rounded shape equals moving its centre against the shape grown by
    // the sphere's radius: a cast of radius 0.5 at a shape of radius 0.5 becomes a ray against
    // radius 1. Passing the current nearest hit as the limit keeps farther candidates from
    // replacing best.
    if (physics_detail::firstReach(shape, origin, direction, shape.radius + inflate, m_lambda_max,
                                   t)) {
      best = record;
      m_lambda_max = t;
    }
    return true;
  }
  Vector3 origin;
  Vector3 direction;
  float inflate;
  QueryFilter filter;
  const ColliderRecord* best = nullptr;
};

// Every visible collider the sphere overlaps, found once each.
template <typename Found>
struct SphereOverlapCallback final : btBroadphaseAabbCallback {
  SphereOverlapCallback(const Vector3& c, float r, QueryFilter f, Found& cb)
      : center(c), radius(r), filter(f), found(cb) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const ColliderRecord* record = filter.visible(proxy->m_clientObject);
    if (record == nullptr) return true;
    Vector3 outward;
    // The broadphase only compares boxes, so the true surface distance is checked here. A core 1.2
    // away with shape radius 0.5 leaves a gap of 0.7, found by a query radius of 0.7 or more.
    const float gap = physics_detail::coreDistance(record->worldShape, center, outward) -
                      record->worldShape.radius;
    if (gap <= radius) found(*record);
    return true;
  }
  Vector3 center;
  float radius;
  QueryFilter filter;
  Found& found;
};

// Calls `found` once for every visible collider the query object overlaps.
template <typename Found>
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& q, QueryFilter f, Found& cb)
      : query(q), filter(f), found(cb) {}
  // Replaces Bullet's default group and mask test, so the query's own mask alone decides, and
  // filtered colliders never reach the costly contact computation.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.visible(proxy->m_clientObject) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                           const btCollisionObjectWrapper* wrap1, int, int) override {
    // Bullet also reports points of shapes that are close but still apart; a positive distance
    // marks those.
    if (point.getDistance() > 0.0f) return 0.0f;
    // The query object may arrive on either side of the pair.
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
bool prepareCast(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit,
                 float& distance) {
  // An infinite maxDistance passes, unlike NaN: the min below cuts it to kMaxQueryDistance, which
  // keeps the cast's end point finite.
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
  // For opposite vectors both the cosine term and the cross product vanish, leaving nothing to
  // normalise. A half turn about x does the job.
  if (cosine < -0.999999f) return Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
  const Vector3 turn = cross(axis::up, to);
  // Adding 1 to the cosine halves the angle without trigonometry. Turning +y to +x gives (1, 0, 0,
  // -1) before normalising, a quarter turn about -z.
  return glm::normalize(Quaternion(1.0f + cosine, turn.x, turn.y, turn.z));
}

// A ray is a sphere cast of radius zero.
bool castSphere(PhysicsWorld::Impl& impl, const Vector3& origin, float radius, const Vector3& unit,
                float distance, QueryFilter filter, RaycastHit& hit) {
  CastCallback callback(origin, unit, distance, radius, filter);
  const btVector3 extent(radius, radius, radius);
  // The extents widen the broadphase ray to the volume the sphere sweeps, or colliders it only
  // brushes would not become candidates.
  impl.broadphase.rayTest(toBt(origin), toBt(origin + unit * distance), callback, -extent, extent);
  if (callback.best == nullptr) return false;
  const ColliderRecord& record = *callback.best;
  const Vector3 center = origin + unit * callback.m_lambda_max;
  Vector3 normal;
  (void)physics_detail::coreDistance(record.worldShape, center, normal);
  hit.object = &record.object();
  hit.collider = record.collider;
  hit.normal = normal;
  // The normal points from the collider to the sphere's centre, so the contact lies one radius
  // back along it. With a centre at (0, 1, 0), normal +y and radius 0.5, it is (0, 0.5, 0); for a
  // ray it is the centre itself.
  hit.point = center - normal * radius;
  hit.distance = callback.m_lambda_max;
  return true;
}

}  // namespace

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  Vector3 unit;
  float distance = 0.0f;
  if (!prepareCast(origin, direction, maxDistance, unit, distance)) return false;
  syncTransforms();
  return castSphere(*impl_, origin, 0.0f, unit, distance, {layerMask, hitTriggers}, hit);
}

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                              bool hitTriggers) {
  Vector3 unit;
  float distance = 0.0f;
  // Written as a negated comparison so that a NaN radius is refused too.
  if (!(radius > 0.0f) || !std::isfinite(radius) ||
      !prepareCast(origin, direction, maxDistance, unit, distance)) {
    return false;
  }
  syncTransforms();
  return castSphere(*impl_, origin, radius, unit, distance, {layerMask, hitTriggers}, hit);
}

int PhysicsWorld::overlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                std::span<Collider*> results, bool hitTriggers) {
  if (!isFinite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return 0;
  syncTransforms();
  std::size_t count = 0;
  auto found = [&](const ColliderRecord& record) {
    // Once results is full, further colliders are dropped, so count never exceeds its size.
    if (count < results.size()) results[count++] = record.collider;
  };
  SphereOverlapCallback callback(center, radius, {layerMask, hitTriggers}, found);
  const btVector3 extent(radius, radius, radius);
  impl_->broadphase.aabbTest(toBt(center) - extent, toBt(center) + extent, callback);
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
  // Bullet's capsule height is the distance between the cap centres, so a span of 2 with radius
  // 0.5 is 3 long overall. Coinciding points give a span of 0, a plain sphere.
  btCapsuleShape capsule(radius, span);
  btCollisionObject query;
  query.setCollisionShape(&capsule);
  // The shape is centred on its own origin, hence the midpoint.
  query.setWorldTransform(toBt(0.5f * (pointA + pointB), turnUpTo(segment)));
  bool any = false;
  auto found = [&](const ColliderRecord&) { any = true; };
  OverlapCallback callback(query, {layerMask, hitTriggers}, found);
  impl_->world.contactTest(&query, callback);
  return any;
}

}  // namespace engine
