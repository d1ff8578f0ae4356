/*
 * Mirrors scene objects into a Bullet world and keeps the two in step between physics steps. Each
 * object has one entry that ties together its body record and its collider records, all held by
 * unique_ptr so the raw pointers between them survive vector growth. Adding a component only files
 * a record and marks the entry dirty; the next sync compares cached versions and flags with the
 * scene, then either rebuilds the entry or applies just the pose, material, settings or velocity
 * that changed. A rebuild has a fixed order: leave the world, build shapes, choose the primary
 * collider, configure the body, place everything, and re-enter the world.
 */
#include "engine/physics/physics_bodies.h"

#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::CoreKind;
using physics_detail::fromBt;
using physics_detail::ObjectEntry;
using physics_detail::toBt;

namespace physics_detail {

GameObject& ColliderRecord::object() const { return *entry->object; }
bool ColliderRecord::hasBody() const { return entry->body != nullptr; }
// Only the primary collider lends its shape to the btRigidBody, so further colliders on the same
// object answer false even when the body is dynamic. The flag read is the record's copy, which
// follows the component at the next rebuild.
bool ColliderRecord::isDynamic() const {
  return primary && entry->body != nullptr && !entry->body->kinematic;
}

}  // namespace physics_detail

namespace {

// Bullet rounds box edges by its collision margin; a margin larger than a fifth of the
// thinnest half extent would round a thin box into a slab with soft edges.
constexpr float kBoxMargin = 0.04f;

btVector3 linearFactor(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  // A factor of 0 cancels forces and impulses along that axis. It does not filter velocities that
  // are set directly, which is why pushVelocity strips the frozen axes itself.
  return {hasConstraint(c, C::FreezePositionX) ? 0.0f : 1.0f,
          hasConstraint(c, C::FreezePositionY) ? 0.0f : 1.0f,
          hasConstraint(c, C::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 angularFactor(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  return {hasConstraint(c, C::FreezeRotationX) ? 0.0f : 1.0f,
          hasConstraint(c, C::FreezeRotationY) ? 0.0f : 1.0f,
          hasConstraint(c, C::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Drag is a decay rate; Bullet's damping d scales velocity by (1 - d)^dt.
float dampingFor(float drag) { return 1.0f - std::exp(-drag); }

}  // namespace

PhysicsBodies::PhysicsBodies(btDiscreteDynamicsWorld& world) : world_(world) {}

// Bullet holds raw pointers to the objects and shapes owned by the records, so they must leave the
// world before the vectors free them. The world therefore has to outlive this object.
PhysicsBodies::~PhysicsBodies() {
  for (auto& entry : entries_) detach(*entry);
}

ObjectEntry& PhysicsBodies::entryFor(GameObject& object) {
  auto it = entryByObject_.find(&object);
  if (it != entryByObject_.end()) return *it->second;
  entries_.push_back(std::make_unique<ObjectEntry>());
  ObjectEntry& entry = *entries_.back();
  entry.object = &object;
  entryByObject_.emplace(&object, &entry);
  return entry;
}

void PhysicsBodies::add(Component& component) {
  if (auto* rigidbody = dynamic_cast<Rigidbody*>(&component)) {
    ObjectEntry& entry = entryFor(rigidbody->gameObject());
    if (entry.body != nullptr) return;  // one body per object; a second Rigidbody is inert
    bodies_.push_back(std::make_unique<BodyRecord>());
    BodyRecord& body = *bodies_.back();
    body.rigidbody = rigidbody;
    body.entry = &entry;
    body.emptyShape = std::make_unique<btEmptyShape>();
    entry.body = &body;
    entry.structureDirty = true;
  } else if (auto* collider = dynamic_cast<Collider*>(&component)) {
    ObjectEntry& entry = entryFor(collider->gameObject());
    colliders_.push_back(std::make_unique<ColliderRecord>());
    ColliderRecord& record = *colliders_.back();
    record.collider = collider;
    record.entry = &entry;
    // The id is the record's index in colliders_, starting at 0.
    record.id = int(colliders_.size()) - 1;
    entry.colliders.push_back(&record);
    entry.structureDirty = true;
    recordByCollider_.emplace(collider, &record);
  }
}

ColliderRecord* PhysicsBodies::find(const Collider& collider) const {
  auto it = recordByCollider_.find(&collider);
  return it != recordByCollider_.end() ? it->second : nullptr;
}

void PhysicsBodies::markLayerDirty(int layer) {
  // seenLayer is the layer at the last rebuild. An object whose layer has changed since then is
  // caught by syncEntry's own comparison.
  for (auto& entry : entries_) {
    if (entry->seenLayer == layer) entry->structureDirty = true;
  }
}

void PhysicsBodies::markDirty(const Collider& collider) {
  if (ColliderRecord* record = find(collider)) record->entry->structureDirty = true;
}

void PhysicsBodies::setGravity(const Vector3& gravity) {
  gravity_ = gravity;
  // A body that has no btRigidBody yet is skipped, because configureBody applies the stored
  // gravity when it creates one.
  for (auto& body : bodies_) {
    if (body->body != nullptr) applySettings(*body);
  }
}

void PhysicsBodies::sync() {
  for (auto& entry : entries_) syncEntry(*entry);
}

void PhysicsBodies::syncEntry(ObjectEntry& entry) {
  GameObject& object = *entry.object;
  const std::uint32_t version = object.poseVersion();
  bool structural = entry.structureDirty || object.layer() != entry.seenLayer;
  // The active state is read again only when the pose version has moved, so this relies on
  // activation changes bumping that version too.
  bool active = entry.seenActive;
  if (version != entry.seenPoseVersion) {
    active = object.activeInHierarchy();
    structural = structural || active != entry.seenActive;
    if (active && !structural && !entry.colliders.empty()) {
      const Vector3 scale = glm::abs(object.lossyScale());
      for (const ColliderRecord* c : entry.colliders) {
        if (c->builtScale != scale) structural = true;
      }
    }
  }
  // Enabling a collider or editing its geometry need not touch the pose version, so these are
  // compared on every sync.
  for (const ColliderRecord* c : entry.colliders) {
    if (c->collider->enabled() != c->builtEnabled ||
        c->collider->geometryVersion_ != c->builtGeometryVersion) {
      structural = true;
    }
  }
  BodyRecord* body = entry.body;
  if (body != nullptr && body->rigidbody->kinematic_ != body->kinematic) structural = true;

  // A rebuild refreshes pose, materials, settings and velocity as well, so none of the narrower
  // updates below are needed after it.
  if (structural) {
    rebuild(entry);
    return;
  }
  // The version is recorded for an inactive object too, though nothing is placed; becoming active
  // counts as structural, and the rebuild then places it.
  if (version != entry.seenPoseVersion) {
    if (active) place(entry, true);
    entry.seenPoseVersion = version;
  }
  for (ColliderRecord* c : entry.colliders) {
    if (c->appliedMaterialVersion != c->collider->materialVersion_) applyMaterial(*c);
  }
  if (body == nullptr) return;
  // applySettings ends by pushing the velocity and clearing velocityWritten_, so the check after
  // it does nothing more in that case. A velocity written while the body is not live waits in the
  // component until a rebuild pushes it.
  if (body->appliedSettingsVersion != body->rigidbody->settingsVersion_) applySettings(*body);
  if (body->rigidbody->velocityWritten_ && body->live) pushVelocity(*body);
}

void PhysicsBodies::rebuild(ObjectEntry& entry) {
  GameObject& object = *entry.object;
  // This has to come first: buildShape may free a shape that a Bullet object in the world still
  // points to, and re-adding the objects later is what makes Bullet filter their pairs afresh.
  detach(entry);
  const bool active = object.activeInHierarchy();
  const Vector3 scale = object.lossyScale();
  BodyRecord* body = entry.body;
  // A kinematic body rebuilt for another reason (a layer, a collider) keeps playing out
  // the move it was making.
  const bool keepKinematicMove = body != nullptr && body->live && body->kinematic &&
                                 body->rigidbody->kinematic_ && active;

  ColliderRecord* primary = nullptr;
  for (ColliderRecord* c : entry.colliders) {
    Collider& collider = *c->collider;
    if (c->builtGeometryVersion != collider.geometryVersion_ || c->builtScale != glm::abs(scale) ||
        c->shape == nullptr) {
      buildShape(*c, scale);
    }
    c->builtEnabled = collider.enabled();
    c->trigger = collider.trigger_;
    c->primary = false;
    c->live = active && collider.enabled();
    // The first enabled collider in the order they were added becomes the primary. With a disabled
    // sphere, then a box, then a capsule, the body takes the box and the capsule gets an object of
    // its own. Without a Rigidbody no collider is primary.
    if (body != nullptr && primary == nullptr && collider.enabled()) primary = c;
  }
  if (primary != nullptr) primary->primary = true;

  for (ColliderRecord* c : entry.colliders) {
    if (c->primary) continue;
    if (c->ownObject == nullptr) {
      c->ownObject = std::make_unique<btCollisionObject>();
      c->ownObject->setUserPointer(c);
    }
    c->ownObject->setCollisionShape(c->shape.get());
    // Colliders outside the body are static to Bullet even when their object moves, since
    // placeOwnObjects sets their pose directly. A trigger still produces contacts, but they push
    // nothing.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->ownObject->setCollisionFlags(flags);
    c->bullet = c->ownObject.get();
  }
  if (body != nullptr) {
    body->primary = primary;
    configureBody(*body);
    // This follows configureBody because the first call creates the btRigidBody.
    if (primary != nullptr) primary->bullet = body->body.get();
    if (body->live && !active) {
      // Leaving the simulation stops the body; see Rigidbody.
      body->rigidbody->velocity_ = Vector3(0.0f);
      body->rigidbody->angularVelocity_ = Vector3(0.0f);
      body->rigidbody->velocityWritten_ = false;
    }
    body->live = active;
    // configureBody has already pushed the old velocity, so this second push is what carries the
    // zeros above to Bullet when the body leaves the simulation.
    pushVelocity(*body);
  }
  // Materials go on after the bullet pointers are settled, because a change of primary moves a
  // collider to a different Bullet object.
  for (ColliderRecord* c : entry.colliders) applyMaterial(*c);

  entry.seenActive = active;
  entry.seenLayer = object.layer();
  entry.structureDirty = false;
  if (active) {
    // Placing before attaching lets Bullet compute the broadphase box from the right pose. Unless
    // a kinematic move is being kept, start and target poses become equal, so a newly appearing
    // kinematic body does not sweep in from elsewhere.
    place(entry, keepKinematicMove);
    attach(entry);
  }
  entry.seenPoseVersion = object.poseVersion();
}

void PhysicsBodies::buildShape(ColliderRecord& record, const Vector3& lossyScale) {
  const Collider& collider = *record.collider;
  const Vector3 scale = glm::abs(lossyScale);
  physics_detail::RoundedShape local;
  switch (collider.shape()) {
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
      // gives 1.5. The floor of 1e-6 keeps a zero radius or scale from making a degenerate shape.
      const float r = sphere.radius() * std::max({scale.x, scale.y, scale.z});
      record.shape = physics_detail::makeSphereShape(std::max(r, 1e-6f));
      local.kind = CoreKind::Point;
      local.radius = std::max(r, 1e-6f);
      break;
    }
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      const Vector3 half = glm::max(box.size() * 0.5f * scale, Vector3(1e-6f));
      // Half extents (0.5, 0.05, 0.5) get a margin of 0.2 * 0.05 = 0.01, while a cube of half
      // extent 0.5 gets the full 0.04. The core extents and margin are read back from Bullet so
      // that localShape describes the same rounded box.
      auto shape = physics_detail::makeBoxShape(
          half, std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      local.kind = CoreKind::Box;
      local.halfExtents = fromBt(shape->getHalfExtentsWithoutMargin());
      local.radius = shape->getMargin();
      record.shape = std::move(shape);
      break;
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const int axis = int(capsule.direction());
      // The two axes across the capsule set its radius and the one along it sets its length. For
      // direction 1, radius 0.5, height 2 and scale (1, 2, 3), across is 3, r is 1.5 and
      // halfLength is 2 - 1.5 = 0.5. If the height does not exceed the two caps, halfLength is 0
      // and a sphere remains.
      const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float r = std::max(capsule.radius() * across, 1e-6f);
      const float halfLength = std::max(0.0f, capsule.height() * scale[axis] * 0.5f - r);
      record.shape = physics_detail::makeCapsuleShape(axis, r, halfLength);
      local.kind = CoreKind::Segment;
      local.axis = axis;
      local.halfLength = halfLength;
      local.radius = r;
      break;
    }
  }
  record.localShape = local;
  // Centre and rotation are still the defaults here; place fills them in once the object is
  // active.
  record.worldShape = local;
  record.scaledCenter = collider.center() * lossyScale;
  record.builtGeometryVersion = collider.geometryVersion_;
  record.builtScale = scale;
}

void PhysicsBodies::configureBody(BodyRecord& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  btCollisionShape* shape =
      body.primary != nullptr ? body.primary->shape.get() : body.emptyShape.get();
  // The btRigidBody is created once and reused by later rebuilds. It has no motion state, since
  // poses are written and read directly, and Bullet is told never to put it to sleep.
  if (body.body == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, shape);
    body.body = std::make_unique<btRigidBody>(info);
    body.body->forceActivationState(DISABLE_DEACTIVATION);
  }
  body.body->setCollisionShape(shape);
  // This is null when the object has no enabled collider, so code that follows the user pointer
  // back to a record must allow for that.
  body.body->setUserPointer(body.primary);
  // Copied before applySettings, which chooses mass, flags and gravity from this record's flag.
  body.kinematic = rigidbody.kinematic_;
  applySettings(body);
}

void PhysicsBodies::applySettings(BodyRecord& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  btRigidBody& rb = *body.body;
  const bool dynamic = !body.kinematic;
  if (dynamic) {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (body.primary != nullptr) {
      body.primary->shape->calculateLocalInertia(rigidbody.mass_, inertia);
    } else {
      // An empty shape has no inertia of its own; any positive value keeps Bullet sane.
      inertia.setValue(rigidbody.mass_, rigidbody.mass_, rigidbody.mass_);
    }
    rb.setMassProps(rigidbody.mass_, inertia);
  } else {
    rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
  }
  // setMassProps marks a massless body static; the flags decide what it really is.
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (body.primary != nullptr && body.primary->trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  rb.setLinearFactor(linearFactor(rigidbody.constraints_));
  rb.setAngularFactor(angularFactor(rigidbody.constraints_));
  // Drag 1 gives a damping of 1 - e^-1, about 0.632, so one second leaves about 0.368 of the
  // velocity however the second is divided into steps.
  rb.setDamping(dampingFor(rigidbody.drag_), dampingFor(rigidbody.angularDrag_));
  // Gravity is set per body so useGravity and kinematic bodies need no special case when
  // the world's gravity changes. Spheres have no gyroscopic torque to integrate.
  int bodyFlags = BT_DISABLE_WORLD_GRAVITY;
  if (body.primary == nullptr || !body.primary->isSphere()) {
    bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  }
  rb.setFlags(bodyFlags);
  // Bullet turns this acceleration into a force using the current mass, so it must come after
  // setMassProps. BT_DISABLE_WORLD_GRAVITY, set just before, keeps addRigidBody from replacing it
  // with the world's gravity.
  rb.setGravity(dynamic && rigidbody.useGravity_ ? toBt(gravity_) : btVector3(0.0f, 0.0f, 0.0f));
  body.appliedSettingsVersion = rigidbody.settingsVersion_;
  pushVelocity(body);
}

void PhysicsBodies::pushVelocity(BodyRecord& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  // The flag is cleared even if nothing is sent: a kinematic body takes its velocity from the move
  // between its poses, not from the component.
  rigidbody.velocityWritten_ = false;
  if (body.body == nullptr || body.kinematic) return;
  body.body->setLinearVelocity(toBt(rigidbody.withoutFrozenAxes(rigidbody.velocity_)));
  body.body->setAngularVelocity(toBt(rigidbody.withoutFrozenRotation(rigidbody.angularVelocity_)));
}

void PhysicsBodies::applyMaterial(ColliderRecord& record) {
  const Collider& collider = *record.collider;
  // A body takes its primary collider's material; a collider Bullet does not hold yet
  // picks it up when it is built.
  if (record.bullet != nullptr && (record.primary || record.ownObject != nullptr)) {
    record.bullet->setRestitution(collider.restitution_);
    record.bullet->setFriction(collider.friction_);
  }
  record.appliedMaterialVersion = collider.materialVersion_;
}

void PhysicsBodies::placeOwnObjects(ObjectEntry& entry, const Vector3& position,
                                    const Quaternion& rotation) {
  for (ColliderRecord* c : entry.colliders) {
    if (c->primary || c->ownObject == nullptr) continue;
    const Vector3 center = position + rotation * c->scaledCenter;
    c->ownObject->setWorldTransform(toBt(center, rotation));
    c->worldShape.center = center;
    c->worldShape.rotation = rotation;
    // Only an object in the world has a broadphase proxy to update.
    if (c->inWorld) world_.updateSingleAabb(c->ownObject.get());
  }
}

void PhysicsBodies::place(ObjectEntry& entry, bool teleport) {
  GameObject& object = *entry.object;
  const Vector3 position = object.position();
  const Quaternion rotation = object.rotation();
  placeOwnObjects(entry, position, rotation);
  BodyRecord* body = entry.body;
  if (body == nullptr || body->body == nullptr) return;
  // Bullet's body sits at the primary collider's centre, not at the object's origin. An unrotated
  // object at (1, 0, 0) with scaledCenter (0, 2, 0) puts the body at (1, 2, 0); endStep subtracts
  // the same offset on the way back.
  const Vector3 offset = body->primary != nullptr ? body->primary->scaledCenter : Vector3(0.0f);
  const Vector3 center = position + rotation * offset;
  const btTransform transform = toBt(center, rotation);
  if (body->kinematic) {
    body->kinematicToPosition = center;
    body->kinematicToRotation = rotation;
    if (!teleport) {
      body->kinematicFromPosition = center;
      body->kinematicFromRotation = rotation;
      // Bullet derives a kinematic body's velocity from the difference between its interpolation
      // and world transforms, so making them equal gives a placed body no false speed.
      body->body->setInterpolationWorldTransform(transform);
    }
    body->body->setWorldTransform(transform);
  } else {
    body->body->setCenterOfMassTransform(transform);
  }
  if (body->primary != nullptr) {
    body->primary->worldShape.center = center;
    body->primary->worldShape.rotation = rotation;
  }
  if (body->inWorld) world_.updateSingleAabb(body->body.get());
}

void PhysicsBodies::attach(ObjectEntry& entry) {
  // Passing group and mask explicitly avoids Bullet's defaults, which would stop static and
  // kinematic objects from pairing with each other and so hide trigger overlaps between them.
  constexpr int kAll = btBroadphaseProxy::AllFilter;
  if (entry.body != nullptr && !entry.body->inWorld) {
    world_.addRigidBody(entry.body->body.get(), kAll, kAll);
    entry.body->inWorld = true;
  }
  for (ColliderRecord* c : entry.colliders) {
    // The primary collider is already in the world through the body. The inWorld flags make a
    // repeated call harmless.
    if (c->primary || !c->live || c->inWorld) continue;
    world_.addCollisionObject(c->ownObject.get(), kAll, kAll);
    c->inWorld = true;
  }
}

void PhysicsBodies::detach(ObjectEntry& entry) {
  if (entry.body != nullptr && entry.body->inWorld) {
    world_.removeRigidBody(entry.body->body.get());
    entry.body->inWorld = false;
  }
  // Removal goes by inWorld alone, not by primary or live, so it takes out just what attach put
  // in, whatever has changed on the components since.
  for (ColliderRecord* c : entry.colliders) {
    if (!c->inWorld) continue;
    world_.removeCollisionObject(c->ownObject.get());
    c->inWorld = false;
  }
}

}  // namespace engine
