#pragma once
// Turns Bullet's contact manifolds into trigger-enter, trigger-exit and collision-enter
// events: after every substep it compares the touching pairs with those of the substep
// before, queues what changed, and after the step hands the queue to the behaviours.
// Internal to src/engine/physics.

#include "engine/core/math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class PhysicsBodies;

namespace physics_detail {

struct ColliderRecord;

class ContactTracker {
 public:
  ContactTracker();

  // Reads every manifold of the dispatcher once; new pairs give enter events in the order
  // Bullet holds the manifolds, pairs gone since the last scan give exit events.
  void scan(btDispatcher& dispatcher, const PhysicsBodies& bodies);

  // Delivers the queued events to the behaviours of both objects of each, then empties
  // the queue. An event is dropped when an object in it was active when delivery began
  // and has been deactivated by an earlier handler; the two halves of one event count
  // as one. A half is delivered only if its receiving object is active.
  void deliver();

  // True while deliver() is handing out events.
  [[nodiscard]] bool delivering() const { return inDelivery_; }

 private:
  enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

  struct Pair {
    std::uint64_t key;
    ColliderRecord* a;
    ColliderRecord* b;
    bool trigger;
  };

  struct Event {
    Kind kind;
    GameObject* a;
    GameObject* b;
    Vector3 point;
    Vector3 normalOnA;         // from b towards a
    Vector3 relativeVelocity;  // a minus b
    bool aWasActive;
    bool bWasActive;
  };

  static bool byKey(const Pair& x, const Pair& y) { return x.key < y.key; }
  static void deliverHalf(const Event& event, GameObject& self, GameObject& other, bool flip);

  std::vector<Pair> previous_;  // sorted by key
  std::vector<Pair> current_;
  std::vector<Event> queue_;
  std::vector<Event> delivering_;
  bool inDelivery_ = false;
};

}  // namespace physics_detail
}  // namespace engine
