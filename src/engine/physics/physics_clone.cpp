/*
 * Rebuilds the collidable part of one scene inside another in two passes. The first creates a root
 * object for each source object that qualifies and remembers which clone stands for which source
 * collider. The second carries over gravity, the layer matrix and the ignored pairs; the pairs
 * have to wait for the full collider list, since two colliders of a pair may sit on different
 * objects. ignoreCollision finds clones by their records in the target world, which is why that
 * world must be observing the scene beforehand.
 */
#include "engine/physics/physics_clone.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Needs a case for each ColliderShape: without one, copy stays null and is dereferenced right
// after the switch.
Collider* copyCollider(const Collider& c, GameObject& to) {
  Collider* copy = nullptr;
  switch (c.shape()) {
    case ColliderShape::Sphere:
      copy = &to.addComponent<SphereCollider>(static_cast<const SphereCollider&>(c).radius());
      break;
    case ColliderShape::Box:
      copy = &to.addComponent<BoxCollider>(static_cast<const BoxCollider&>(c).size());
      break;
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      copy = &to.addComponent<CapsuleCollider>(capsule.radius(), capsule.height(),
                                               capsule.direction());
      break;
    }
  }
  copy->setTrigger(c.isTrigger());
  copy->setRestitution(c.restitution());
  copy->setFriction(c.friction());
  copy->setCenter(c.center());
  copy->setEnabled(c.enabled());
  return copy;
}

}  // namespace

std::vector<ClonedObject> clonePhysics(const Scene& from, PhysicsWorld& fromWorld, Scene& to,
                                       PhysicsWorld& toWorld, std::uint32_t layerMask) {
  std::vector<ClonedObject> out;
  struct Pair {
    const Collider* source;
    Collider* clone;
  };
  std::vector<Pair> colliders;
  for (const auto& owned : from.objects()) {
    const GameObject& o = *owned;
    // An inactive object under an active parent (a pocketed piece) is copied too, inactive,
    // so the copy can bring it back.
    const bool parentActive = o.parent() == nullptr || o.parent()->activeInHierarchy();
    // Bit n of the mask admits layer n: an object on layer 3 tests bit value 8, so mask 8 takes it
    // and mask 7 skips it.
    if (!parentActive || (layerMask & (1u << std::uint32_t(o.layer()))) == 0) continue;
    // The body is created first, so the world takes the first collider as its shape.
    const Rigidbody* body = o.getComponent<Rigidbody>();
    bool hasCollider = false;
    for (const auto& c : o.components()) {
      hasCollider = hasCollider || dynamic_cast<const Collider*>(c.get()) != nullptr;
    }
    if (!hasCollider) continue;

    GameObject& copy = to.createObject(o.name());
    copy.setTag(o.tag());
    copy.setLayer(o.layer());
    copy.setPosition(o.position());
    copy.setRotation(o.rotation());
    // The clone has no parent to scale it, so a local scale of 0.5 under a parent scaled by 2 must
    // become 1 here.
    copy.setLocalScale(o.lossyScale());
    if (body != nullptr) {
      auto& b = copy.addComponent<Rigidbody>();
      b.setMass(body->mass());
      b.setDrag(body->drag());
      b.setAngularDrag(body->angularDrag());
      b.setUseGravity(body->useGravity());
      b.setKinematic(body->isKinematic());
      b.setConstraints(body->constraints());
      b.setVelocity(body->velocity());
      b.setAngularVelocity(body->angularVelocity());
    }
    for (const auto& c : o.components()) {
      if (const auto* collider = dynamic_cast<const Collider*>(c.get())) {
        colliders.push_back({collider, copyCollider(*collider, copy)});
      }
    }
    copy.setActive(o.activeSelf());
    out.push_back({&o, &copy});
  }

  toWorld.setGravity(fromWorld.gravity());
  for (int a = 0; a < 32; ++a) {
    // Starting b at a visits each unordered pair once and includes a layer against itself.
    for (int b = a; b < 32; ++b) toWorld.setLayerCollision(a, b, fromWorld.layersCollide(a, b));
  }
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      if (fromWorld.isIgnoringCollision(*colliders[i].source, *colliders[j].source)) {
        toWorld.ignoreCollision(*colliders[i].clone, *colliders[j].clone);
      }
    }
  }
  return out;
}

}  // namespace engine
