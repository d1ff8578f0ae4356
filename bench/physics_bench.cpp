// One fixed step of the physics world with twenty spheres in motion inside four rails,
// contact events delivered to a behaviour on every sphere.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "support/allocation_counter.h"

// Every heap allocation of a step: ours through operator new, and Bullet's, whose pools
// (the engine's) take their fresh blocks through operator new too, so the benchmark can
// show that a step in steady state makes none.
namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr float kBoardY = 3.6f;
constexpr float kInside = 28.0f;
constexpr float kRail = 1.5f;

class EventCounter final : public Behaviour {
 public:
  explicit EventCounter(std::int64_t& count) : count_(count) {}
  void onCollisionEnter(const CollisionEvent&) override { ++count_; }
  void onTriggerEnter(const TriggerEvent&) override { ++count_; }
  void onTriggerExit(const TriggerEvent&) override { ++count_; }

 private:
  std::int64_t& count_;
};

// Deterministic, so every run measures the same motion.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  float uniform(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
  }

 private:
  std::uint32_t state_;
};

// range(0): the fastest sphere's speed; the others move at half to all of it. At 0 every
// sphere rests: such a step should cost almost nothing.
void StepTwentySpheresAmongRails(benchmark::State& state) {
  const float maxSpeed = float(state.range(0));
  Scene scene;
  PhysicsWorld world(scene);
  std::int64_t events = 0;

  const float offset = 0.5f * (kInside + kRail);
  const float outer = kInside + 2.0f * kRail;
  const Vector3 railAt[] = {
      {0, kBoardY, offset}, {0, kBoardY, -offset}, {offset, kBoardY, 0}, {-offset, kBoardY, 0}};
  const Vector3 railSize[] = {
      {outer, 2, kRail}, {outer, 2, kRail}, {kRail, 2, outer}, {kRail, 2, outer}};
  for (int i = 0; i < 4; ++i) {
    GameObject& rail = scene.createObject("rail");
    rail.setPosition(railAt[i]);
    // Elastic throughout, so the speeds hold for as long as the measurement runs.
    rail.addComponent<BoxCollider>(railSize[i]).setRestitution(1.0f);
  }
  Lcg random(7);
  for (int i = 0; i < 20; ++i) {
    GameObject& o = scene.createObject("sphere");
    o.setPosition({-10.0f + 5.0f * float(i % 5) + random.uniform(-1.0f, 1.0f), kBoardY,
                   -9.0f + 6.0f * float(i / 5) + random.uniform(-1.0f, 1.0f)});
    o.addComponent<SphereCollider>(i == 19 ? 0.69f : 0.5f).setRestitution(1.0f);
    auto& body = o.addComponent<Rigidbody>();
    body.setConstraints(RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotation);
    const float a = random.uniform(0.0f, 6.2831853f);
    const float speed = random.uniform(0.5f * maxSpeed, maxSpeed);
    body.setVelocity({speed * std::cos(a), 0.0f, speed * std::sin(a)});
    o.addComponent<EventCounter>(events);
  }
  // Ten seconds of play first: the first steps build the Bullet side, and Bullet's
  // internal arrays (pairs, contacts, islands) grow until they hold the most the motion
  // produces at once, then stay.
  for (int i = 0; i < 500; ++i) world.step(kStep);

  events = 0;
  std::int64_t substeps = 0;
  long allocations = 0;
  {
    testing_support::AllocationCounter counter;
    for (auto _ : state) {
      world.step(kStep);
      substeps += world.lastSubstepCount();
    }
    allocations = counter.count();
  }
  state.counters["allocations"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["substeps"] =
      benchmark::Counter(double(substeps), benchmark::Counter::kAvgIterations);
  state.counters["events"] = benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
}

BENCHMARK(StepTwentySpheresAmongRails)
    ->Arg(0)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(189)
    ->Unit(benchmark::kMicrosecond);

// Twenty resting spheres taken out of the simulation and put back (as pocketed pieces are
// when a board is laid again), with a step after each: the cost of bodies leaving and
// re-entering Bullet, and whether that allocates once the first rounds have filled the
// pools.
void ReAddTwentySpheres(benchmark::State& state) {
  Scene scene;
  PhysicsWorld world(scene);
  std::vector<GameObject*> spheres;
  for (int i = 0; i < 20; ++i) {
    GameObject& o = scene.createObject("sphere");
    o.setPosition({-10.0f + 5.0f * float(i % 5), kBoardY, -9.0f + 6.0f * float(i / 5)});
    o.addComponent<SphereCollider>(0.5f);
    o.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezePositionY |
                                               RigidbodyConstraints::FreezeRotation);
    spheres.push_back(&o);
  }
  const auto round = [&] {
    for (GameObject* o : spheres) o->setActive(false);
    world.step(kStep);
    for (GameObject* o : spheres) o->setActive(true);
    world.step(kStep);
  };
  for (int i = 0; i < 5; ++i) round();
  long allocations = 0;
  {
    testing_support::AllocationCounter counter;
    for (auto _ : state) round();
    allocations = counter.count();
  }
  state.counters["allocations"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReAddTwentySpheres)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
