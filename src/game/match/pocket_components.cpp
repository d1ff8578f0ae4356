#include "game/match/pocket_components.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/main_script.h"
#include "game/piece_number.h"

#include <algorithm>


namespace game {

namespace {

// The speed a mouth sends a piece down at.
constexpr float kSinkSpeed = 12.0f;

}  // namespace

void holesTrigger::start() {
  // The controller records itself when it is created; it counts only if it is the one on
  // this scene's striker.
  const engine::GameObject* striker = gameObject().scene().find("gola");
  mainScript* controller = mainScript::instance;
  const bool onStriker =
      controller != nullptr && striker != nullptr && &controller->gameObject() == striker;
  mainScriptScript = onStriker ? controller : nullptr;
}

void holesTrigger::onTriggerEnter(const engine::TriggerEvent& event) {
  if (mainScriptScript == nullptr || !event.other->compareTag("ballTag")) return;
  if (onlyForSound) {
    mainScriptScript->holesSoundTriggerOnEnter();
    return;
  }
  const int ballName = pieceNumber(event.other);
  if (ballName == 0) return;
  mainScriptScript->holesTriggerOnEnter(ballName);
}

void eachHolesForce::start() { thisPosition = gameObject().position(); }

void eachHolesForce::onTriggerEnter(const engine::TriggerEvent& event) {
  engine::GameObject& other = *event.other;
  const bool accepted = forStriker ? other.name() == "gola" : other.compareTag("ballTag");
  if (!accepted) return;
  engine::Rigidbody* body = other.getComponent<engine::Rigidbody>();
  if (body == nullptr) return;
  targetRigidbody = body;
  body->setFreezePositionY(false);
  const engine::Vector3 d = thisPosition - other.position();
  const float s = engine::clamp(engine::length(body->velocity()), 15.0f, 70.0f);
  body->setVelocity({d.x * s, -kSinkSpeed, d.z * s});
}

void rotateBall::start() {
  thisRigidbody = gameObject().getComponent<engine::Rigidbody>();
  thisTransform = &gameObject();
}

void rotateBall::fixedUpdate() {
  if (thisRigidbody == nullptr || thisRigidbody->isKinematic()) return;
  engine::Vector3 v = thisRigidbody->velocity();
  const float speed = engine::length(v);
  if (speed > 4.0f) {
    v *= 0.98f;
  } else if (speed > 0.0f) {
    v *= 0.94f;
    if (engine::length(v) < 0.1f) v = engine::Vector3(0.0f);
  } else {
    return;
  }
  // A piece a mouth has let go of (only a mouth lets a piece leave the surface) keeps
  // going down: a knock against a rail in the corner must not leave it sliding on under
  // the board at the height of the surface.
  if (!thisRigidbody->freezePositionY()) v.y = std::min(v.y, -kSinkSpeed);
  thisRigidbody->setVelocity(v);
}

void rotateBall::onCollisionEnter(const engine::CollisionEvent& event) {
  mainScript* game = mainScript::instance;
  if (game == nullptr || thisRigidbody == nullptr) return;
  const engine::Vector3 velocity = thisRigidbody->velocity();
  const float speed = engine::length(velocity);
  const engine::GameObject& other = *event.other;
  if (speed > 0.05f && other.compareTag("ballTag") &&
      engine::angleBetween(velocity, event.normal) < 84.0f) {
    const auto* otherBody = other.getComponent<engine::Rigidbody>();
    const float otherSpeed = otherBody != nullptr ? engine::length(otherBody->velocity()) : 0.0f;
    if (speed > otherSpeed) game->playCoinHit(speed);
  }
  if (other.compareTag("colSideTag") || other.compareTag("colHoleTag")) {
    mainScript::playRailHit(*thisTransform, velocity, event.normal);
  }
}

}  // namespace game
