#pragma once
// A scene with a physics world and helpers to build pieces, rails and triggers, for the
// physics tests.

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

inline constexpr float kFixedStep = 0.02f;
// Pieces lie on the board at this height.
inline constexpr float kBoardY = 3.6f;
inline constexpr float kPieceRadius = 0.5f;
inline constexpr float kStrikerRadius = 0.69f;
// The fastest striker: 90 x 1.4 x 1.5.
inline constexpr float kFastest = 189.0f;

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

struct ContactRecord {
  ContactKind kind;
  GameObject* self;
  GameObject* other;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  Vector3 relativeVelocity{0.0f};
};

// Writes every contact event its object receives to a shared log, then calls `then`.
class ContactLog final : public Behaviour {
 public:
  explicit ContactLog(std::vector<ContactRecord>& log) : log_(log) {}
  std::function<void(const ContactRecord&)> then;

  void onTriggerEnter(const TriggerEvent& e) override {
    record({ContactKind::TriggerEnter, e.self, e.other});
  }
  void onTriggerExit(const TriggerEvent& e) override {
    record({ContactKind::TriggerExit, e.self, e.other});
  }
  void onCollisionEnter(const CollisionEvent& e) override {
    record({ContactKind::CollisionEnter, e.self, e.other, e.point, e.normal, e.relativeVelocity});
  }

 private:
  void record(const ContactRecord& r) {
    log_.push_back(r);
    if (then) then(r);
  }
  std::vector<ContactRecord>& log_;
};

class PhysicsFixture : public ::testing::Test {
 protected:
  // Runs whole fixed steps covering `seconds`.
  void simulate(float seconds) {
    const int steps = int(std::lround(seconds / kFixedStep));
    for (int i = 0; i < steps; ++i) world.step(kFixedStep);
  }

  // A piece as the game makes one: a sphere on the board, frozen vertically, not turning.
  GameObject& makePiece(const std::string& name, const Vector3& position,
                        const Vector3& velocity = Vector3(0.0f), float radius = kPieceRadius,
                        float mass = 1.0f, GameObject* parent = nullptr) {
    GameObject& o = scene.createObject(name, parent);
    o.setPosition(position);
    o.addComponent<SphereCollider>(radius);
    auto& body = o.addComponent<Rigidbody>();
    body.setMass(mass);
    body.setConstraints(RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotation);
    body.setVelocity(velocity);
    return o;
  }

  GameObject& makeBox(const std::string& name, const Vector3& position, const Vector3& size,
                      GameObject* parent = nullptr) {
    GameObject& o = scene.createObject(name, parent);
    o.setPosition(position);
    o.addComponent<BoxCollider>(size);
    return o;
  }

  GameObject& makeTrigger(const std::string& name, const Vector3& position, float radius) {
    GameObject& o = scene.createObject(name);
    o.setPosition(position);
    o.addComponent<SphereCollider>(radius).setTrigger(true);
    return o;
  }

  // Four rails around a square of `inside` x `inside` centred on the origin at board height.
  void buildRails(float inside = 28.0f, float thickness = 1.5f) {
    const float offset = 0.5f * (inside + thickness);
    const float outer = inside + 2.0f * thickness;
    makeBox("railNorth", {0.0f, kBoardY, offset}, {outer, 2.0f, thickness});
    makeBox("railSouth", {0.0f, kBoardY, -offset}, {outer, 2.0f, thickness});
    makeBox("railEast", {offset, kBoardY, 0.0f}, {thickness, 2.0f, outer});
    makeBox("railWest", {-offset, kBoardY, 0.0f}, {thickness, 2.0f, outer});
  }

  ContactLog& logContacts(GameObject& o) { return o.addComponent<ContactLog>(contacts); }

  [[nodiscard]] static Rigidbody& body(GameObject& o) { return *o.getComponent<Rigidbody>(); }

  [[nodiscard]] std::vector<ContactRecord> contactsOf(const GameObject& self,
                                                      ContactKind kind) const {
    std::vector<ContactRecord> found;
    for (const ContactRecord& r : contacts) {
      if (r.self == &self && r.kind == kind) found.push_back(r);
    }
    return found;
  }

  Scene scene;
  PhysicsWorld world{scene};
  std::vector<ContactRecord> contacts;
};

}  // namespace engine::testing
