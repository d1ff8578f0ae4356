// Bullet's inline box code reads a local it has not filled in on a path it never takes;
// GCC sees it once the vtable of a derived shape is emitted here, and judges it by the
// state in force where Bullet's headers are read, so the switch comes first.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/physics/bullet_glue.h"

namespace engine::physics_detail {

namespace {

template <class BulletShape>
class TightShape final : public BulletShape {
 public:
  using BulletShape::BulletShape;
  btScalar getContactBreakingThreshold(btScalar /*defaultFactor*/) const override {
    return kContactBreakingDistance;
  }
};

}  // namespace

std::unique_ptr<btSphereShape> makeSphereShape(float radius) {
  return std::make_unique<TightShape<btSphereShape>>(radius);
}

std::unique_ptr<btBoxShape> makeBoxShape(const Vector3& halfExtents, float margin) {
  auto shape = std::make_unique<TightShape<btBoxShape>>(toBt(halfExtents));
  shape->setMargin(margin);
  return shape;
}

std::unique_ptr<btCapsuleShape> makeCapsuleShape(int axis, float radius, float halfLength) {
  const float height = 2.0f * halfLength;
  if (axis == 0) return std::make_unique<TightShape<btCapsuleShapeX>>(radius, height);
  if (axis == 2) return std::make_unique<TightShape<btCapsuleShapeZ>>(radius, height);
  return std::make_unique<TightShape<btCapsuleShape>>(radius, height);
}

}  // namespace engine::physics_detail

#pragma GCC diagnostic pop
