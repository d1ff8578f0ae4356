/*
 * Guards a collider's shape and material values: each setter checks its argument, stores it if
 * acceptable, and raises one of two version counters, one for geometry and one for material. A
 * refused value leaves the old one and its counter untouched and logs a warning. The constructors
 * start from valid defaults and then run the same setters, so a bad argument leaves the default in
 * place.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_warning.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

#include <cmath>

namespace engine {

namespace {

// NaN fails the comparison and infinity fails isfinite, so neither gets through.
bool isPositiveFinite(float v) { return v > 0.0f && std::isfinite(v); }

}  // namespace

void Collider::setTrigger(bool trigger) {
  // Setting the value it already has must not raise the version, or the shape would be rebuilt for
  // nothing.
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  touchGeometry();
}

void Collider::setRestitution(float restitution) {
  if (!std::isfinite(restitution)) {
    physicsWarning("restitution %g refused; kept %g", restitution, restitution_);
    return;
  }
  // A finite value out of range is still used after clamping: 1.2 is stored as 1 with a warning.
  const float clamped = clamp01(restitution);
  if (clamped != restitution) {
    physicsWarning("restitution %g clamped to %g", restitution, clamped);
  }
  restitution_ = clamped;
  ++materialVersion_;
}

void Collider::setFriction(float friction) {
  // Written as a negated >= so that NaN, for which every comparison is false, is refused too. Zero
  // passes and there is no upper limit.
  if (!(friction >= 0.0f) || !std::isfinite(friction)) {
    physicsWarning("friction %g refused (must be non-negative and finite); kept %g", friction,
                   friction_);
    return;
  }
  friction_ = friction;
  ++materialVersion_;
}

void Collider::setCenter(const Vector3& center) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
    physicsWarning("collider centre is not finite; kept the old one");
    return;
  }
  center_ = center;
  touchGeometry();
}

// Looked up on every call rather than cached, so a Rigidbody added later is found.
Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponent<Rigidbody>(); }

SphereCollider::SphereCollider(float radius)
    : Collider(ColliderShape::Sphere, kDefaultRestitution), radius_(0.5f) {
  setRadius(radius);
}

void SphereCollider::setRadius(float radius) {
  if (!isPositiveFinite(radius)) {
    physicsWarning("sphere radius %g refused (must be positive and finite); kept %g", radius,
                   radius_);
    return;
  }
  radius_ = radius;
  touchGeometry();
}

BoxCollider::BoxCollider(const Vector3& size)
    : Collider(ColliderShape::Box, kDefaultRestitution), size_(1.0f) {
  setSize(size);
}

void BoxCollider::setSize(const Vector3& size) {
  // One bad edge refuses the whole size: (1, 0, 2) changes nothing, not even x and z.
  if (!isPositiveFinite(size.x) || !isPositiveFinite(size.y) || !isPositiveFinite(size.z)) {
    physicsWarning("box size (%g, %g, %g) refused (each must be positive and finite)", size.x,
                   size.y, size.z);
    return;
  }
  size_ = size;
  touchGeometry();
}

CapsuleCollider::CapsuleCollider(float radius, float height, CapsuleDirection direction)
    : Collider(ColliderShape::Capsule, kDefaultRestitution),
      radius_(0.5f),
      height_(2.0f),
      direction_(CapsuleDirection::Y) {
  // Each argument is judged on its own: radius -1 with height 3 gives radius 0.5 and height 3.
  setRadius(radius);
  setHeight(height);
  setDirection(direction);
}

void CapsuleCollider::setRadius(float radius) {
  if (!isPositiveFinite(radius)) {
    physicsWarning("capsule radius %g refused (must be positive and finite); kept %g", radius,
                   radius_);
    return;
  }
  radius_ = radius;
  touchGeometry();
}

void CapsuleCollider::setHeight(float height) {
  // Zero is allowed here, unlike for the radius, and the height is not compared with the radius,
  // so the two can be set in either order.
  if (!(height >= 0.0f) || !std::isfinite(height)) {
    physicsWarning("capsule height %g refused (must be non-negative and finite); kept %g", height,
                   height_);
    return;
  }
  height_ = height;
  touchGeometry();
}

void CapsuleCollider::setDirection(CapsuleDirection direction) {
  // A cast can put any integer in the enum, so the range is checked before the value is stored.
  const int axis = int(direction);
  if (axis < 0 || axis > 2) {
    physicsWarning("capsule direction %d refused (0, 1 or 2); kept %d", axis, int(direction_));
    return;
  }
  direction_ = direction;
  touchGeometry();
}

}  // namespace engine
