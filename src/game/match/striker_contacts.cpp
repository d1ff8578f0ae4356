// The striker's contacts: falling into a pocket (a foul), overlapping coins while it is
// placed, and its solid hits during a shot (the scripted side rebound and the sounds).

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "game/main_script.h"

#include <algorithm>
#include <array>

namespace game {

void mainScript::onTriggerEnter(const engine::TriggerEvent& event) {
  if (bGameOver) return;
  const GameObject& other = *event.other;
  if (other.name() == "holesTrigger") {
    if (cueBallRigidbody != nullptr) cueBallRigidbody->setVelocity(Vector3(0.0f));
    applyEffects(rules::strikerPocketed(*this, currentTurn));
    engine::EventLog& log = eng().eventLog();
    if (log.enabled()) {
      log.begin("pocket").field("striker", true);
      log.commit();
    }
    // A lost challenge ignores the rest of the contact.
    if (bGameOver) return;
  }
  if (other.name() == "holesSoundTrigger") holesSoundTriggerOnEnter();
  if (ballIsStanding && other.compareTag("ballTag") && !aiPlaying) {
    // Placed over a coin: no shot until the striker is clear.
    markStrikerPlacement(false);
    showPowerMeter(false);
  }
}

void mainScript::onTriggerExit(const engine::TriggerEvent& event) {
  if (!ballIsStanding || !event.other->compareTag("ballTag") || cueBallObj == nullptr) return;
  std::array<engine::Collider*, 4> near{};
  const int count =
      eng().physics().overlapSphere(cueBallObj->position(), 0.7f, ballsLayerMask, near);
  if (count == 0 && !aiPlaying) {
    markStrikerPlacement(true);
    showPowerMeter(true);
  }
}

void mainScript::onCollisionEnter(const engine::CollisionEvent& event) {
  if (bGameOver || cueBallRigidbody == nullptr) return;
  const GameObject& other = *event.other;
  const Vector3 velocity = cueBallRigidbody->velocity();
  const float speed = engine::length(velocity);
  // Above the surface: a striker already dropping into a pocket bounces off nothing here.
  if (other.compareTag("colSideTag") && cueBallObj->position().y > 3.1499999f) {
    if (!collidedWithSide) {
      // The first bounce off a side follows the guide's prediction exactly, when this is
      // the contact it predicted. A striker turned off its line first (by a pocket's rim,
      // say) meets the side elsewhere: moved to the prediction it would jump, possibly
      // into a rail, so that bounce is left to the physics. The event comes after the
      // step, so the striker may have travelled one step's worth since the contact.
      const float reach = sCastRadiusStriker + speed * eng().clock().fixedDeltaTime();
      if (engine::distance(cueBallObj->position(), aimColRingPosOnHit) <= reach) {
        cueBallObj->setPosition(aimColRingPosOnHit);
        cueBallRigidbody->setVelocity(cueBallReboundVector * speed);
      }
      collidedWithSide = true;
    }
    playRailHit(*cueBallObj, velocity, event.normal);
  }
  if (other.compareTag("ballTag")) {
    if (!firstBallTouched && !bBallInHand && !checkFixedUpdateBallTouch && !ballIsStanding &&
        collidedWithSide) {
      firstBallTouched = true;
    }
    if (speed > 0.05f) playCoinHit(speed);
  }
}

void mainScript::playCoinHit(float speed) {
  const auto pick = std::size_t(eng().random().range(0, int(ballsHitSound.size())));
  playSoundFX(ballsHitSound[pick], engine::clamp(speed / 30.0f, 0.04f, 1.0f));
}

void mainScript::playRailHit(const GameObject& mover, const Vector3& velocity,
                             const Vector3& normal) {
  if (!soundEnabled || railHitAudioComponent == nullptr || railHitSound == nullptr) return;
  if (railHitAudioComponent->isPlaying()) return;
  // Only a hit that comes off the side, not one that grazes along it.
  if (!(engine::angleBetween(velocity, normal) < 80.0f)) return;
  if (railHitAudioTransform != nullptr) railHitAudioTransform->setPosition(mover.position());
  railHitAudioComponent->setVolume(engine::clamp(engine::length(velocity) / 45.0f, 0.06f, 1.0f));
  railHitAudioComponent->playOneShot(*railHitSound);
}

}  // namespace game
