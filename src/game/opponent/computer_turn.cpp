// The computer's turn: "Thinking...", the wait for a banner, the placement on its baseline,
// the hand-over to the shot selection, and the cue's back-swing and stroke.

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "game/opponent/expert_search.h"
#include "game/ui/notification_script.h"

namespace game {

namespace {

constexpr float kPlaceBallDelay = 0.5f;
constexpr float kChooseShotDelay = 1.0f;
constexpr float kCueAnimDelay = 1.1f;
constexpr float kCueAnimRate = 0.01f;
constexpr float kBackSwingStep = 0.03f;
constexpr float kStrokeStep = -0.065f;

constexpr float kBaselineHalfLength = 8.4f;
// The capsule along the baseline that tells whether any piece lies on it.
constexpr float kBaselineTestRadius = 0.7f;
// A candidate spot is free when no piece lies within this of its centre.
constexpr float kSpotClearance = 0.8f;
constexpr int kSpotCandidates = 10;
// The striker stops this short of the first piece along the free gap it moves into.
constexpr float kGapMargin = 0.75f;

// The powder makes the board faster; the computer plays that much softer.
constexpr float kPowderPowerFactor = 30.0f;
constexpr float kMinShotPower = 0.25f;
constexpr float kMaxShotPower = 10.0f;

// Every step of the computer's turn that is scheduled by name.
constexpr std::array<std::string_view, 6> kTurnSteps{
    "aiPlaceBall",  "aiStepCueBallTarget", "aiSetAngle", "aiReboundTurningInvoke",
    "aiAnimateCue", "aiExpertTurnAimInvoke"};

}  // namespace

void mainScript::aiStart() {
  aiPlaying = true;
  showBottomBlinkingText("Thinking...");
  cueDistance = 0.0f;
  if (notificationScript::notifText.empty()) {
    aiModeBasedCall();
  } else {
    // The banner's completion handler releases the turn once it has slid away.
    scheduleAiModeBasedCallAfterNotif = true;
  }
}

void mainScript::aiModeBasedCall() {
  scheduleAiModeBasedCallAfterNotif = false;
  if (gameMode != CLASSIC) return;
  if (aiDifficulty == AI_EXPERT) aiExpertBegin();
  engine::Scheduler& scheduler = eng().scheduler();
  scheduler.invoke("aiPlaceBall", kPlaceBallDelay);
  scheduler.invoke("aiStepCueBallTarget", kChooseShotDelay);
}

void mainScript::aiPlaceBall() {
  if (bGameOver || !aiPlaying || cueBallObj == nullptr) return;
  if (aiDifficulty == AI_EXPERT) {
    aiExpertPlace();
    return;
  }
  engine::PhysicsWorld& physics = eng().physics();
  engine::Random& random = eng().random();

  // The model stays where it is and glides to the new spot afterwards.
  if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(nullptr, true);

  Vector3 spot = cueBallObj->position();
  const float baselineY = CUEBALL_START_POS.y;
  const float baselineZ = -CUEBALL_START_POS.z;
  const bool occupied = physics.checkCapsule({-kBaselineHalfLength, baselineY, baselineZ},
                                             {kBaselineHalfLength, baselineY, baselineZ},
                                             kBaselineTestRadius, ballsLayerMask);
  if (!occupied) {
    const int side = getRandomOneOrMinusOne();
    spot.x = float(side) * random.range(0.0f, kBaselineHalfLength);
    cueBallObj->setPosition(spot);
  } else {
    // Spots from near the ends towards the middle, each on a random side; the last
    // candidate (n = 1) is the far end of its side and is taken whatever lies there.
    std::array<engine::Collider*, 1> found{};
    for (int n = kSpotCandidates; n >= 1; --n) {
      const int side = getRandomOneOrMinusOne();
      spot.x = float(side) * (kBaselineHalfLength - 2.0f * kBaselineHalfLength / float(n));
      if (physics.overlapSphere(spot, kSpotClearance, ballsLayerMask, found) == 0) break;
    }
    cueBallObj->setPosition(spot);

    // Then a random part of the larger free gap beside that spot, towards its side.
    float towardsMinusX = spot.x + kBaselineHalfLength;
    float towardsPlusX = kBaselineHalfLength - spot.x;
    if (physics.sphereCast(spot, sCastRadiusStriker, -engine::axis::right, towardsMinusX,
                           ballsLayerMask, lineHit)) {
      towardsMinusX = lineHit.distance - kGapMargin;
    }
    if (physics.sphereCast(spot, sCastRadiusStriker, engine::axis::right, towardsPlusX,
                           ballsLayerMask, lineHit)) {
      towardsPlusX = lineHit.distance - kGapMargin;
    }
    const bool minusSide = towardsMinusX >= towardsPlusX;
    // Pieces close on both sides leave no room: the striker stays on its spot rather than
    // moving towards one of them.
    const float room = std::max(std::max(towardsMinusX, towardsPlusX), 0.0f);
    const float move = random.range(0.0f, room);
    spot.x += minusSide ? -move : move;
    cueBallObj->setPosition(spot);
  }

  if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(cueBallObj, true);
  if (cueBallRigidbody != nullptr) cueBallRigidbody->setVelocity(Vector3(0.0f));
  if (cueParentObjTransform != nullptr) cueParentObjTransform->setPosition(spot);
}

void mainScript::aiStepCueBallTarget() {
  if (bGameOver || !aiPlaying) return;
  if (aiDifficulty == AI_EXPERT) {
    aiExpertAim();
    return;
  }
  const bool ownCoinDown = ballsPottedArray[std::size_t(ballsAssignment[1])] >= 1;
  if (ownCoinDown && curQueenState == ON_BOARD) {
    aiTargetQueen();
  } else {
    aiMainStep();
  }
}

void mainScript::aiCueAnimStart() {
  toggleSelectedCue(true);
  aiCueAnimValue = kBackSwingStep;
  engine::Scheduler& scheduler = eng().scheduler();
  // One stroke per shot, whatever called this before.
  scheduler.cancelInvoke("aiAnimateCue");
  scheduler.invokeRepeating("aiAnimateCue", kCueAnimDelay, kCueAnimRate);
  strikerVerticalAnimTarget = 0.0f;
}

void mainScript::aiAnimateCue() {
  if (bGameOver || !aiPlaying) {
    eng().scheduler().cancelInvoke("aiAnimateCue");
    return;
  }
  cueDistance += aiCueAnimValue;
  if (cueDistance > 1.0f) aiCueAnimValue = kStrokeStep;
  if (cueDistance <= 0.0f) {
    eng().scheduler().cancelInvoke("aiAnimateCue");
    hitTheBall(engine::clamp(aiHitForce - kPowderPowerFactor * powderAmountVal, kMinShotPower,
                             kMaxShotPower));
  }
}

void mainScript::aiStopTurn() {
  engine::Scheduler& scheduler = eng().scheduler();
  for (const std::string_view step : kTurnSteps) scheduler.cancelInvoke(step);
  scheduleAiModeBasedCallAfterNotif = false;
  if (expertPlanner) expertPlanner->cancel();
  aiPlaying = false;
}

}  // namespace game
