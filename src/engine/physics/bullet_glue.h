#pragma once
// Conversions between the engine's vector types and Bullet's, and the shape classes the
// physics layer hands to Bullet. Internal to src/engine/physics.

#include "engine/core/math.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::physics_detail {

[[nodiscard]] inline btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
[[nodiscard]] inline btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
[[nodiscard]] inline btTransform toBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}
[[nodiscard]] inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
[[nodiscard]] inline Quaternion fromBt(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// Bullet keeps contact points in a pair's manifold while the surfaces are within a
// "breaking" distance, and its solver treats a point that is still apart as a
// speculative contact whose gap is taken off the bounce (gap / substep). With the
// impact planner delivering every impact at a small overlap, the only effect of a
// wide band would be bounces that lose speed, so the shapes made here keep it negligible.
inline constexpr float kContactBreakingDistance = 2.0e-5f;

// The shapes the physics layer hands to Bullet. A box's margin rounds its edges; the
// core left inside is getHalfExtentsWithoutMargin().
[[nodiscard]] std::unique_ptr<btSphereShape> makeSphereShape(float radius);
[[nodiscard]] std::unique_ptr<btBoxShape> makeBoxShape(const Vector3& halfExtents, float margin);
// A capsule along local axis 0, 1 or 2 whose core segment is 2 x halfLength long.
[[nodiscard]] std::unique_ptr<btCapsuleShape> makeCapsuleShape(int axis, float radius,
                                                               float halfLength);

}  // namespace engine::physics_detail
