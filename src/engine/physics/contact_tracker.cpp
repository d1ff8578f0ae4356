/*
 * Compares the pairs touching after a substep with those of the previous scan and queues an event
 * for each new pair and each ended trigger overlap. Several scans may add to the queue before
 * deliver hands it to the behaviours of both objects. Pairs are matched by a key built from the
 * collider ids, and the sorted previous list is what makes the comparison work.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_bodies.h"
#include "engine/physics/physics_records.h"
#include "engine/scene/component.h"
#include "engine/scene/contact_events.h"
#include "engine/scene/game_object.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// Solid surfaces closer than this count as touching. Bullet keeps a point a little past
// separation (kContactBreakingDistance); a pair touching at rest must not flicker.
constexpr float kTouchDistance = 1.0e-3f;

// Enough for a full board of pieces in contact without growing during play.
constexpr std::size_t kReservedPairs = 256;
constexpr std::size_t kReservedEvents = 512;

// Independent of argument order, so a pair is recognised even if Bullet swaps its two bodies.
std::uint64_t pairKey(const ColliderRecord& a, const ColliderRecord& b) {
  const auto lo = std::uint32_t(std::min(a.id, b.id));
  const auto hi = std::uint32_t(std::max(a.id, b.id));
  return (std::uint64_t(hi) << 32) | lo;
}

}  // namespace

ContactTracker::ContactTracker() {
  // Both vectors of each swapped pair are reserved, since they trade buffers.
  previous_.reserve(kReservedPairs);
  current_.reserve(kReservedPairs);
  queue_.reserve(kReservedEvents);
  delivering_.reserve(kReservedEvents);
}

void ContactTracker::scan(btDispatcher& dispatcher, const PhysicsBodies& bodies) {
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    // A manifold can exist with no points while only the bounding boxes overlap.
    if (points == 0) continue;
    ColliderRecord* a = recordOf(manifold->getBody0());
    ColliderRecord* b = recordOf(manifold->getBody1());
    if (a == nullptr || b == nullptr) continue;
    // The deepest point has the smallest distance, negative when overlapping: of 0.0002, -0.001
    // and 0.0001 the second is chosen.
    int deepest = 0;
    for (int p = 1; p < points; ++p) {
      if (manifold->getContactPoint(p).getDistance() <
          manifold->getContactPoint(deepest).getDistance()) {
        deepest = p;
      }
    }
    const btManifoldPoint& point = manifold->getContactPoint(deepest);
    const bool trigger = a->trigger || b->trigger;
    // A gap of 0.0005 counts as touching for two solids but not for a trigger, which needs a
    // distance of zero or less.
    if (point.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;

    const Pair pair{pairKey(*a, *b), a, b, trigger};
    current_.push_back(pair);
    if (std::binary_search(previous_.begin(), previous_.end(), pair, ContactTracker::byKey))
      continue;
    Event event{};
    event.kind = trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
    event.a = &a->object();
    event.b = &b->object();
    if (!trigger) {
      event.point =
          0.5f * (fromBt(point.getPositionWorldOnA()) + fromBt(point.getPositionWorldOnB()));
      event.normalOnA = fromBt(point.m_normalWorldOnB);
      // The scan runs after the substep, when the solver may already have changed the velocities,
      // so the earlier ones are used.
      event.relativeVelocity = bodies.velocityBeforeSubstep(*a) - bodies.velocityBeforeSubstep(*b);
    }
    queue_.push_back(event);
  }
  // Sorted only after the loop, so enter events keep manifold order; the merge below and the next
  // scan's binary search need key order.
  std::sort(current_.begin(), current_.end(), ContactTracker::byKey);

  // Pairs touching before and not now: a trigger overlap ends.
  auto now = current_.begin();
  // Both lists are walked once in key order. With 3, 5, 9 before and 3, 9, 12 now, only 5 has
  // ended; a solid pair ends silently.
  for (const Pair& before : previous_) {
    while (now != current_.end() && now->key < before.key) ++now;
    if (now != current_.end() && now->key == before.key) continue;
    if (!before.trigger) continue;
    Event event{};
    event.kind = Kind::TriggerExit;
    // The record pointers date from the previous scan, so a record must stay valid until the scan
    // that follows its last contact.
    event.a = &before.a->object();
    event.b = &before.b->object();
    queue_.push_back(event);
  }
  previous_.swap(current_);
}

void ContactTracker::deliverHalf(const Event& event, GameObject& self, GameObject& other,
                                 bool flip) {
  if (!self.activeInHierarchy()) return;
  const TriggerEvent trigger{&self, &other};
  const CollisionEvent collision{&self, &other, event.point,
                                 flip ? -event.normalOnA : event.normalOnA,
                                 flip ? -event.relativeVelocity : event.relativeVelocity};
  // By index: a handler may attach components to its own object.
  for (std::size_t i = 0; i < self.components().size(); ++i) {
    Component& c = *self.components()[i];
    // Checked just before each call, so a component disabled by an earlier handler is skipped.
    if (!c.isBehaviour() || !c.isActiveAndEnabled()) continue;
    switch (event.kind) {
      case Kind::TriggerEnter:
        c.onTriggerEnter(trigger);
        break;
      case Kind::TriggerExit:
        c.onTriggerExit(trigger);
        break;
      case Kind::CollisionEnter:
        c.onCollisionEnter(collision);
        break;
    }
  }
}

void ContactTracker::deliver() {
  inDelivery_ = true;
  // delivering_ is empty here, so the swap also empties queue_; anything queued during delivery
  // waits for the next call.
  delivering_.swap(queue_);
  for (Event& event : delivering_) {
    // Activity is noted for all events before the first handler runs, so later changes can be told
    // from objects that were already inactive.
    event.aWasActive = event.a->activeInHierarchy();
    event.bWasActive = event.b->activeInHierarchy();
  }
  for (const Event& event : delivering_) {
    // An object inactive from the start does not drop the event; the other object still gets its
    // half.
    if ((event.aWasActive && !event.a->activeInHierarchy()) ||
        (event.bWasActive && !event.b->activeInHierarchy())) {
      continue;
    }
    deliverHalf(event, *event.a, *event.b, false);
    // The drop test is not repeated between halves, so b is still told if a's handler deactivates
    // a.
    deliverHalf(event, *event.b, *event.a, true);
  }
  delivering_.clear();
  inDelivery_ = false;
}

}  // namespace engine::physics_detail
