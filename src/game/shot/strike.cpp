// The strike: the launch along the aim, the striker's own damping, the scripted first
// contact with the opening break, and the cue rig around the striker.

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "game/set_active.h"
#include "game/piece_number.h"
#include "game/shot/shot_physics.h"

namespace game {

namespace {

constexpr float kLaunchSpeedFactor = 90.0f;
constexpr float kMaxShotPower = 10.0f;
constexpr float kCastLength = 100.0f;
constexpr float kBankFactor = 1.5f;
// A bank shot only earns the bank factor when its reflected path runs this far.
constexpr float kBankFreeRun = 3.0f;
constexpr float kContactLead = 0.3f;
constexpr float kGlancingAngle = 15.0f;
constexpr float kHeadOnStrikerShare = 0.24f;
constexpr float kBreakShare = 0.25f;
// How far behind the striker the cue's rest pose is looked for, and the farthest from
// the board centre it may end up when the bounding box is missed.
constexpr float kRestPoseBack = 100.0f;
constexpr float kRestPoseMaxRadius = 32.0f;

}  // namespace

void mainScript::hitTheBall(float shotPower) {
  if (bGameOver || cueBallObj == nullptr || cueBallRigidbody == nullptr) return;
  // A power from a script or a broken control never launches the striker backwards or
  // past the hardest shot the game makes (the computer's, at most 10).
  shotPower = std::isfinite(shotPower) ? engine::clamp(shotPower, 0.0f, kMaxShotPower) : 0.0f;
  engine::PhysicsWorld& physics = eng().physics();

  keepPracticeUndoState();
  ++strikeCount;
  shotRecording.begin(strikeCount, replaySample());
  setActive(guiBallDisplayObj, false);
  if (cueBallCollider != nullptr) cueBallCollider->setTrigger(false);

  const Vector3 strikerPos = cueBallObj->position();
  cueBallPosOnHit = strikerPos;
  aimColRingPosOnHit = guideColRingPosVec;
  if (guideDirStrikerTrans != nullptr) cueBallReboundVector = guideDirStrikerTrans->forward();
  const Vector3 aim =
      cueParentObjTransform != nullptr ? cueParentObjTransform->forward() : Vector3(0, 0, 1);

  // What the striker's swept path meets first: a coin makes the first contact scripted; a
  // side makes a bank shot, which leaves harder for a human when the rebound has room.
  const bool met = physics.sphereCast(strikerPos, sCastRadiusStriker, aim, kCastLength,
                                      ballLineLayerMask, lineHit);
  const bool coinFirst = met && lineHit.object->compareTag("ballTag");
  float bank = 1.0f;
  if (!aiPlaying && met && !coinFirst) {
    engine::RaycastHit after;
    if (physics.sphereCast(aimColRingPosOnHit, sCastRadiusStriker, cueBallReboundVector,
                           kCastLength, ballLineLayerMask, after) &&
        after.distance > kBankFreeRun) {
      bank = kBankFactor;
    }
  }
  const Vector3 launch = aim * (kLaunchSpeedFactor * shotPower * bank);
  cueBallRigidbody->setVelocity(launch);

  checkFixedUpdateBallTouch = coinFirst;
  if (coinFirst) {
    velocityOnHit = engine::length(launch);
    firstTargetBallToHit = lineHit.object;
    angleOnHit = engine::angleBetween(aim, -lineHit.normal);
    cueBallToAimColRingDistanceOnHit = engine::distance(cueBallPosOnHit, aimColRingPosOnHit);
  }

  playSoundFX(cueballHitSounds[std::size_t(eng().random().range(0, int(cueballHitSounds.size())))],
              1.0f);
  toggleSelectedCue(false);
  showGuideWithType(NO);

  ballIsStanding = false;
  rules::beginShot(*this);
  firstBallTouched = false;
  collidedWithSide = false;
  setActive(rackRotateTouchTriggerObj, false);
  showPowerMeter(false);
  hideBottomBlinkingText();

  engine::EventLog& log = eng().eventLog();
  if (log.enabled()) {
    engine::JsonWriter& out = log.begin("strike");
    out.field("power", shotPower)
        .field("aimYaw", cueParentObjTransform != nullptr ? cueParentObjTransform->eulerAngles().y
                                                          : 0.0f)
        .key("striker")
        .value(strikerPos)
        .field("currentTurn", int(currentTurn))
        .field("strikeCount", strikeCount)
        .field("speed", engine::length(launch))
        .field("scripted", checkFixedUpdateBallTouch)
        .field("angleOnHit", angleOnHit);
    log.commit();
  }
}

// Every physics step: the striker's damping (with the powder setting), its model's spin
// and the scripted first contact.
void mainScript::fixedUpdate() {
  if (shotRecording.recording()) shotRecording.add(replaySample());
  if (cueBallRigidbody == nullptr || cueBallObj == nullptr) return;
  Vector3 v = cueBallRigidbody->velocity();
  if (engine::length(v) > 0.0f) {
    v = shotPhysics::dampStriker(v, powderAmountVal, velocityOnHit);
    cueBallRigidbody->setVelocity(v);
  }
  const float speed = engine::length(v);
  if (speed > BALL_STANDING_VEL && cueBallMeshTrans != nullptr) {
    cueBallMeshTrans->rotate(engine::axis::up, engine::clamp(-0.6f * speed, -8.0f, 8.0f));
  }
  scriptedFirstContact();
}

void mainScript::scriptedFirstContact() {
  if (!checkFixedUpdateBallTouch || firstBallTouched || ballIsStanding) return;
  if (!(engine::distance(cueBallObj->position(), cueBallPosOnHit) >
        cueBallToAimColRingDistanceOnHit - kContactLead)) {
    return;
  }
  firstBallTouched = true;
  checkFixedUpdateBallTouch = false;

  const int target = pieceNumber(firstTargetBallToHit) - 1;
  if (firstTargetBallToHit != nullptr) {
    if (auto* body = firstTargetBallToHit->getComponent<engine::Rigidbody>()) {
      body->setVelocity(lastTargetVector * (velocityOnHit * std::abs(1.0f - angleOnHit / 90.0f)));
    }
  }

  const bool openingBreak = gameMode != CHALLENGES && strikeCount == 1;
  if (openingBreak) {
    breakForceArray = &breakForce8BallArray;
    for (const int k : *breakForceArray) {
      if (k == target) continue;
      GameObject* piece = ballsArray[std::size_t(k)];
      engine::Rigidbody* body = ballsRigidbodyArray[std::size_t(k)];
      if (piece == nullptr || body == nullptr || !piece->activeSelf()) continue;
      body->setVelocity(lastTargetVector * (velocityOnHit * kBreakShare));
    }
    if (engine::Rigidbody* queen = ballsRigidbodyArray[rules::kQueen]) {
      queen->setVelocity(Vector3(-1.0f, 0.0f, 0.0f) * (velocityOnHit * kBreakShare));
    }
    // The striker is held still while the pack takes the blow. Freezing every axis holds
    // it as firmly as a kinematic body would, without taking it out of the world and
    // putting it back in the middle of the shot.
    strikerHeldConstraints = cueBallRigidbody->constraints();
    cueBallRigidbody->setVelocity(Vector3(0.0f));
    cueBallRigidbody->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    strikerHeld = true;
    eng().scheduler().invoke("setCueBallNonKinematicInvoke", 0.001f);
  }

  const float strikerSpeed = engine::length(cueBallRigidbody->velocity());
  playSoundFX(ballsHitSound[std::size_t(eng().random().range(0, int(ballsHitSound.size())))],
              engine::clamp(strikerSpeed / 30.0f, 0.04f, 1.0f));
  const float share = angleOnHit > kGlancingAngle ? angleOnHit / 90.0f : kHeadOnStrikerShare;
  if (!openingBreak) cueBallRigidbody->setVelocity(cueBallReboundVector * (share * velocityOnHit));
  collidedWithSide = true;
}

void mainScript::setCueBallNonKinematicInvoke() {
  if (cueBallRigidbody == nullptr) return;
  if (strikerHeld) cueBallRigidbody->setConstraints(strikerHeldConstraints);
  strikerHeld = false;
  cueBallRigidbody->setKinematic(false);
  cueBallRigidbody->setVelocity(cueBallReboundVector * (velocityOnHit / 5.0f));
}

void mainScript::toggleSelectedCue(bool val) {
  if (cueBallObj == nullptr || cueParentObjTransform == nullptr ||
      cueSetPosHoldingParentTrans == nullptr) {
    return;
  }
  const Vector3 striker = cueBallObj->position();
  const Vector3 aim = cueParentObjTransform->forward();
  const Vector3 right = cueParentObjTransform->right();
  // The rest pose lies at the board's edge behind the striker, off to the side.
  cueSetPosHoldingParentTrans->setPosition(striker - aim * kRestPoseBack);
  const bool hit = eng().physics().raycast(cueSetPosHoldingParentTrans->position(), aim,
                                           kRestPoseBack, boundingBoxLayerMask, lineHit);
  if (hit) {
    cueSetPosHoldingParentTrans->setPosition(lineHit.point + right * (val ? 1.0f : 4.0f));
  } else if (!val) {
    const Vector3 centre(0.0f, BALLS_DEFAULT_Y_POS, 0.0f);
    const Vector3 out = cueSetPosHoldingParentTrans->position() - centre;
    if (engine::length(out) > kRestPoseMaxRadius) {
      cueSetPosHoldingParentTrans->setPosition(centre + engine::normalise(out) * kRestPoseMaxRadius);
    }
  }
  const Vector3 toStriker = striker - cueSetPosHoldingParentTrans->position();
  if (engine::length(toStriker) > 0.0f) {
    cueSetPosHoldingParentTrans->setRotation(engine::lookRotation(toStriker));
  }

  // Going to rest, the stick stays in view while it glides there; the holder's easing
  // hides it on arrival.
  if (val) {
    for (GameObject* stick : cuesObjArray) setActive(stick, false);
    if (cueObjectTransform != nullptr) {
      Vector3 pitch = cueObjectTransform->localEulerAngles();
      pitch.x = 0.0f;
      cueObjectTransform->setLocalEulerAngles(pitch);
    }
    // The stick is shown for the scheme that strikes with it and for the computer, whose
    // cue animation makes the shot; a flick of the finger needs no stick in the view.
    const bool computerToMove = modeType == SINGLE_PLAYER && currentTurn == PLAYER_2;
    if (controlMode[currentTurn] == DRAG_CUE || computerToMove) {
      const int chosen = selectedCue[currentTurn];
      if (chosen >= 0 && chosen < totalCueCount) setActive(cuesObjArray[std::size_t(chosen)], true);
    }
    if (cueSetPosTransform != nullptr && cueGroupTransform != nullptr) {
      cueSetPosTransform->setParent(cueGroupTransform, true);
    }
  } else if (cueSetPosTransform != nullptr && cueSetPosHoldingRotatorTrans != nullptr) {
    cueSetPosTransform->setParent(cueSetPosHoldingRotatorTrans, true);
  }
}

void mainScript::resetCueAndCamDirection() {
  if (cueParentObjTransform == nullptr) return;
  if (cameraObjTransform != nullptr) cameraObjTransform->setParent(nullptr, true);
  const Vector3 pivot = cueParentObjTransform->position();
  const float towards = currentTurn == PLAYER_1 ? 5.0f : -5.0f;
  cueParentObjTransform->lookAt(pivot + Vector3(0.0f, 0.0f, towards));
  inputToRotValue.x = cueParentObjTransform->eulerAngles().y;
  inputToRotTarget.x = inputToRotValue.x;
  if (cueObjectTransform != nullptr) {
    Vector3 pitch = cueObjectTransform->localEulerAngles();
    pitch.x = cueRotValueY;
    cueObjectTransform->setLocalEulerAngles(pitch);
  }
  if (cueGroupTransform != nullptr) {
    cueGroupTransform->setLocalPosition({0.0f, 0.0f, -(0.5f + cueDistance * 3.5f)});
  }
  cueRotValueX = inputToRotValue.x;
  cueParentObjTransform->setEulerAngles({0.0f, inputToRotValue.x, 0.0f});
  camParentRotation = engine::eulerToQuat({camParentRotValueY, inputToRotValue.x, 0.0f});
  if (camParentObjInGameTransform != nullptr) {
    camParentObjInGameTransform->setRotation(camParentRotation);
  }
  cameraMode = cameraPrevMode;
  cameraSwitchMode(cameraMode);
}

}  // namespace game
