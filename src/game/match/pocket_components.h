#pragma once
// The small components that sit on the pockets and the pieces. Each records, when the
// scene starts, the references it works with: the controller, its own place, its own body.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class mainScript;

// On a pocket's drop trigger ("holesTrigger") and on its sound trigger
// ("holesSoundTrigger", with onlyForSound set).
class holesTrigger final : public engine::Behaviour {
 public:
  // The controller on the striker "gola", found at start; null when the scene has none.
  mainScript* mainScriptScript = nullptr;
  // Set on the sound trigger: a piece entering it only makes the pocket's sound.
  bool onlyForSound = false;

  void start() override;
  // A piece entering: its pocket sound, or (on the drop trigger) its pocketing. The striker
  // and everything else is ignored here.
  void onTriggerEnter(const engine::TriggerEvent& event) override;
};

// On a pocket's mouth at the pocket's centre: one for the pieces (forStriker clear) and
// one for the striker (forStriker set).
class eachHolesForce final : public engine::Behaviour {
 public:
  // The mouth's world position, recorded at start: where bodies are pulled to.
  engine::Vector3 thisPosition{0.0f};
  // The body last pulled; null until one is.
  engine::Rigidbody* targetRigidbody = nullptr;
  bool forStriker = false;

  void start() override;
  // Releases the entering piece (or, forStriker, the striker) from the board and sends it
  // down into the pocket, harder the farther off centre and the faster it came.
  void onTriggerEnter(const engine::TriggerEvent& event) override;
};

// On each piece: the piece's own body and transform.
class rotateBall final : public engine::Behaviour {
 public:
  engine::Rigidbody* thisRigidbody = nullptr;
  engine::GameObject* thisTransform = nullptr;

  void start() override;
  // The piece's own damping, once per physics step: it brings slow pieces to an exact stop.
  void fixedUpdate() override;
  // The click of a coin hit (heard once, from the faster coin) and the knock of a side.
  void onCollisionEnter(const engine::CollisionEvent& event) override;
};

}  // namespace game
