/*
 * Turns physics contacts into pulls, pocketings, damping and sounds. A body reaching a pocket's
 * mouth is freed to fall and given a new velocity; the drop trigger then reports the piece's
 * number to the controller, which counts it. Each start() must run before its component's
 * callbacks, since they use the references it records. Pieces also damp themselves every physics
 * step and report their knocks.
 */
#include "game/match/pocket_components.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/main_script.h"
#include "game/piece_number.h"
#include "game/shot/shot_physics.h"


namespace game {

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
  // Numbers start at 1 and 0 means no piece; the controller subtracts 1, so 19 becomes index 18.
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
  // The height freeze holds a piece on the board, so it must go before a downward velocity can
  // act. holesTriggerOnEnter freezes pieces again.
  body->setFreezePositionY(false);
  body->setVelocity(shotPhysics::mouthPull(thisPosition, other.position(), body->velocity()));
}

void rotateBall::start() {
  thisRigidbody = gameObject().getComponent<engine::Rigidbody>();
  thisTransform = &gameObject();
}

void rotateBall::fixedUpdate() {
  // A kinematic body is not moved by its velocity, so there is nothing to damp.
  if (thisRigidbody == nullptr || thisRigidbody->isKinematic()) return;
  engine::Vector3 v = thisRigidbody->velocity();
  if (!shotPhysics::dampPiece(v, thisRigidbody->freezePositionY())) return;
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
    // Both coins get this event, so the strict comparison keeps one hit from clicking twice: at
    // speeds 3 and 1, only the first plays.
    if (speed > otherSpeed) game->playCoinHit(speed);
  }
  if (other.compareTag("colSideTag") || other.compareTag("colHoleTag")) {
    mainScript::playRailHit(*thisTransform, velocity, event.normal);
  }
}

}  // namespace game
