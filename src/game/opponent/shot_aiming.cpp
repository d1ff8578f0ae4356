// How the computer aims the shot it chose: the aimed pot turned step by step until the
// contact pushes the target towards its pocket, the direct hit just off the target's
// centre, and the sweep for a bank shot off a side. Each ends in the cue animation.
//
// The steps read the guide's prediction of the first contact; they recompute it for the
// yaw they have just set, so a step never judges the aim of the step before.

#include "engine/physics/raycast_hit.h"
#include "game/main_script.h"
#include "game/opponent/piece_names.h"

namespace game {

namespace {

// The push may miss the way to the pocket by less than this.
constexpr float kAimTolerance = 2.0f;
// Turning speed from the distance d to the first piece on the aim:
// (1 - clamp(d / 27, 0.05, 0.95)) x 0.25 degrees a step, finer the farther it lies.
constexpr float kTurnDistanceScale = 27.0f;
constexpr float kTurnMinShare = 0.05f;
constexpr float kTurnMaxShare = 0.95f;
constexpr float kTurnFullSpeed = 0.25f;
// A striker that would run into a pocket rim nearer than this after the contact follows
// the target in.
constexpr float kStrikerFollowDistance = 9.0f;
constexpr float kDirectHitOffset = 1.5f;
constexpr float kDirectHitPower = 1.5f;
constexpr float kDirectHitStrongPower = 3.5f;
constexpr float kReboundStep = 0.8f;
constexpr float kFullTurn = 360.0f;
constexpr float kAimedPotPowerDivisor = 50.0f;
constexpr float kDirectHitPowerDivisor = 40.0f;
constexpr float kReboundPowerDivisor = 30.0f;
constexpr float kStepDelay = 0.1f;
constexpr float kStepRate = 0.01f;

}  // namespace

float mainScript::aiAimAt(const Vector3& target) {
  if (cueParentObjTransform == nullptr) return cueRotValueX;
  Vector3 towards = target - cueParentObjTransform->position();
  // A pure yaw: the pivot and the pieces lie in the board's plane.
  towards.y = 0.0f;
  if (engine::length(towards) > 0.0f) {
    cueParentObjTransform->setRotation(engine::lookRotation(towards));
  }
  cueRotValueX = cueParentObjTransform->eulerAngles().y;
  return cueRotValueX;
}

void mainScript::aiApplyAimYaw() {
  if (cueParentObjTransform != nullptr) {
    cueParentObjTransform->setEulerAngles({0.0f, cueRotValueX, 0.0f});
  }
}

void mainScript::aiShoot(int targetHole) {
  if (targetHole < 0 || targetHole >= TOTAL_HOLES_COUNT || aiBallNum < 0 ||
      aiBallNum >= TOTAL_BALLS_COUNT || ballsArray[std::size_t(aiBallNum)] == nullptr ||
      cueParentObjTransform == nullptr) {
    aiJustHitTargetBall();
    return;
  }
  const Vector3 target = ballsArray[std::size_t(aiBallNum)]->position();
  aiAimAt(target);
  const Vector3 back = cueParentObjTransform->position() - target;
  const Vector3 onward = holesTriggerPos[std::size_t(targetHole)] - target;
  aisaTargetToHoleDir = onward;
  aisaTargetHole = targetHole;
  // The vertical part of back x onward: positive when the pocket lies left of the line
  // from the striker through the target. The striker must then meet the target on its
  // right-hand side, so the aim turns right, towards growing yaw. A pocket exactly on
  // that line needs no cut at all: the first step already passes the tolerance, so the
  // turn goes towards growing yaw, the same whatever was played before.
  const float side = back.z * onward.x - back.x * onward.z;
  aisaHoleIsOnLeft = !(side < 0.0f);
  engine::Scheduler& scheduler = eng().scheduler();
  scheduler.cancelInvoke("aiSetAngle");
  scheduler.invokeRepeating("aiSetAngle", kStepDelay, kStepRate);
}

void mainScript::aiSetAngle() {
  engine::Scheduler& scheduler = eng().scheduler();
  if (bGameOver || !aiPlaying || cueBallObj == nullptr || cueParentObjTransform == nullptr) {
    scheduler.cancelInvoke("aiSetAngle");
    return;
  }
  // The speed worked out in the step before (0 in the very first aimed pot of the game).
  cueRotValueX += aisaHoleIsOnLeft ? aiTurningSpeed : -aiTurningSpeed;
  aiApplyAimYaw();

  engine::PhysicsWorld& physics = eng().physics();
  const Vector3 striker = cueBallObj->position();
  if (!physics.sphereCast(striker, sCastRadiusStriker, cueParentObjTransform->forward(),
                          ai::kCastLength, ballsLayerMask, lineHit)) {
    // The aim has slid off every piece.
    aiJustHitTargetBall();
    return;
  }
  aiTurningSpeed = (1.0f - engine::clamp(lineHit.distance / kTurnDistanceScale, kTurnMinShare,
                                         kTurnMaxShare)) *
                   kTurnFullSpeed;
  if (ai::pieceNumber(lineHit.object) <= 9) {
    // One of player 1's white coins has come onto the aim first.
    aiJustHitTargetBall();
    return;
  }
  // The struck piece is pushed along the line of centres, against the contact normal.
  if (engine::angleBetween(aisaTargetToHoleDir, -lineHit.normal) >= kAimTolerance) return;

  if (ai::strength(aiDifficulty) != 0) {
    updateGuide();
    if (guideDirStrikerTrans != nullptr &&
        physics.raycast(guideColRingPosVec, guideDirStrikerTrans->forward(), ai::kCastLength,
                        tableSideLayerMask, lineHit) &&
        lineHit.object->compareTag("colHoleTag") && lineHit.distance < kStrikerFollowDistance) {
      // The striker would follow the target into a pocket.
      aiJustHitTargetBall();
      return;
    }
  }

  scheduler.cancelInvoke("aiSetAngle");
  const Vector3 target = ballsArray[std::size_t(aiBallNum)]->position();
  aiHitForce = (engine::distance(striker, target) +
                engine::distance(target, holesTriggerPos[std::size_t(aisaTargetHole)])) /
               kAimedPotPowerDivisor;
  aiCueAnimStart();
}

void mainScript::aiJustHitTargetBall() {
  engine::Scheduler& scheduler = eng().scheduler();
  scheduler.cancelInvoke("aiSetAngle");
  if (aiBallNum < 0 || aiBallNum >= TOTAL_BALLS_COUNT || cueBallObj == nullptr ||
      cueParentObjTransform == nullptr) {
    return;
  }
  const GameObject* piece = ballsArray[std::size_t(aiBallNum)];
  if (piece == nullptr) return;
  const Vector3 target = piece->position();
  const Vector3 striker = cueBallObj->position();

  cueRotValueX = aiAimAt(target) + float(getRandomOneOrMinusOne()) * kDirectHitOffset;
  aiApplyAimYaw();

  const float reach = engine::distance(striker, target);
  float power = kDirectHitPower;
  if (ai::strength(aiDifficulty) != 0 &&
      eng().physics().raycast(cueParentObjTransform->position(), -cueParentObjTransform->forward(),
                              ai::kCastLength, tableSideLayerMask, lineHit) &&
      lineHit.distance > reach) {
    // The target lies nearer than the side behind the striker, or behind the baseline.
    power = kDirectHitStrongPower;
  }
  aiHitForce = power * reach / kDirectHitPowerDivisor;
  aiCueAnimStart();
}

void mainScript::aiReboundShot() {
  aiBallNum = 0;
  for (int k = ai::kFirstComputerCoin; k <= ai::kLastComputerCoin; ++k) {
    const GameObject* coin = ballsArray[std::size_t(k)];
    if (coin != nullptr && coin->activeSelf()) {
      aiBallNum = k;
      break;
    }
  }
  if (const GameObject* first = ballsArray[std::size_t(aiBallNum)]) aiAimAt(first->position());
  aiReboundTurningStartCueX = cueRotValueX;
  aiReboundTargetFound = false;
  engine::Scheduler& scheduler = eng().scheduler();
  scheduler.cancelInvoke("aiReboundTurningInvoke");
  scheduler.invokeRepeating("aiReboundTurningInvoke", kStepDelay, kStepRate);
}

void mainScript::aiReboundTurningInvoke() {
  engine::Scheduler& scheduler = eng().scheduler();
  if (bGameOver || !aiPlaying || cueBallObj == nullptr || cueParentObjTransform == nullptr) {
    scheduler.cancelInvoke("aiReboundTurningInvoke");
    return;
  }
  cueRotValueX += kReboundStep;
  aiApplyAimYaw();

  engine::PhysicsWorld& physics = eng().physics();
  const Vector3 striker = cueBallObj->position();
  engine::RaycastHit aimHit;
  if (physics.sphereCast(striker, sCastRadiusStriker, cueParentObjTransform->forward(),
                         ai::kCastLength, ballLineLayerMask, aimHit) &&
      aimHit.object->compareTag("colSideTag")) {
    // The aim reaches a side before any piece: where does the bank go on to?
    updateGuide();
    engine::RaycastHit bankHit;
    if (physics.sphereCast(guideColRingPosVec, sCastRadiusStriker, guideReflectDirVec,
                           ai::kCastLength, ballsLayerMask, bankHit) &&
        ai::pieceNumber(bankHit.object) >= 10) {
      aiReboundTargetFound = true;
      scheduler.cancelInvoke("aiReboundTurningInvoke");
      aiHitForce = (engine::distance(striker, guideColRingPosVec) +
                    engine::distance(guideColRingPosVec, bankHit.point)) /
                   kReboundPowerDivisor;
      aiCueAnimStart();
      return;
    }
  }
  if (cueRotValueX > aiReboundTurningStartCueX + kFullTurn) {
    // A full turn without a bank shot.
    scheduler.cancelInvoke("aiReboundTurningInvoke");
    aiJustHitTargetBall();
  }
}

}  // namespace game
