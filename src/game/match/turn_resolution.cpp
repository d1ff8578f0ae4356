// The rules applied when everything on the board has come to rest, and returning a piece
// to the board.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

namespace {

constexpr int kReturnSpotDraws = 11;
constexpr float kReturnSpotClearance = 0.51f;
constexpr float kReturnSpotSpread = 2.0f;

}  // namespace

// Pocketed coins and their owners, the queen and its cover, the striker foul, another
// shot or the turn change, and the win; runs once per rest.
void mainScript::onBallStand() {
  if (bGameOver) return;
  if (cueBallPotted && cueBallObj != nullptr && cueBallRigidbody != nullptr) {
    cueBallObj->setPosition(CUEBALL_START_POS);
    cueBallRigidbody->setVelocity(Vector3(0.0f));
    cueBallRigidbody->setFreezePositionY(true);
  }
  // While it is placed the striker passes through coins and reports what it overlaps.
  if (cueBallCollider != nullptr) cueBallCollider->setTrigger(true);
  if (tossDone && modeType != SOLO) setActive(guiBallDisplayObj, true);

  const rules::RestOutcome outcome = rules::resolveAtRest(*this, currentTurn);
  applyEffects(outcome.effects);
  if (outcome.decided) return;

  armNextTurn(strikeCount > 0);
  cueBallPotted = false;
}

void mainScript::armNextTurn(bool moveStriker) {
  // The striker goes to the baseline of the player to move; its model glides after it.
  if (moveStriker && cueBallObj != nullptr) {
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(nullptr, true);
    cueBallObj->setPosition(baselineCentre(currentTurn));
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(cueBallObj, true);
  }
  if (cueParentObjTransform != nullptr && cueBallObj != nullptr) {
    cueParentObjTransform->setPosition(cueBallObj->position());
  }
  if (modeType == TWO_PLAYER && turnSwitchedJustNowCheck) resetCueAndCamDirection();

  if (!bBallInHand) {
    if (!tossDone) return;
    if (modeType != SINGLE_PLAYER || currentTurn == PLAYER_1) {
      showGuideWithType(guideType);
      toggleSelectedCue(true);
      if (refreshStrikerPlaceable()) showPowerMeter(true);
    }
    if (cueBallRigidbody != nullptr) cueBallRigidbody->setVelocity(Vector3(0.0f));
  }

  if (modeType == SINGLE_PLAYER && tossDone) {
    engine::Application& app = eng().application();
    if (currentTurn == PLAYER_2) {
      app.setScreenMaySleep(false);
      aiStart();
      strikerVerticalAnimTarget = strikerVerticalAnimTopVal;
    } else {
      app.setScreenMaySleep(true);
      aiPlaying = false;
      if (!bBallInHand) cameraSwitchMode(cameraMode);
    }
  }
}

void mainScript::returnPieceToBoard(int val) {
  if (val < 0 || val >= TOTAL_BALLS_COUNT) return;
  ballToBePlaced = val;
  setAllBallKinematic(true, 99);

  // The centre if it is free, else a free spot near it; the last draw is taken anyway.
  engine::PhysicsWorld& physics = eng().physics();
  engine::Random& random = eng().random();
  Vector3 spot = ballPositions[rules::kQueen];
  std::array<engine::Collider*, 1> found{};
  for (int draw = 0; draw < kReturnSpotDraws; ++draw) {
    if (physics.overlapSphere(spot, kReturnSpotClearance, ballsLayerMask, found) == 0) break;
    spot = Vector3(random.range(-kReturnSpotSpread, kReturnSpotSpread), spot.y,
                   random.range(-kReturnSpotSpread, kReturnSpotSpread));
  }

  GameObject* piece = ballsArray[std::size_t(val)];
  if (piece == nullptr) return;
  piece->setActive(true);
  piece->setPosition(spot);
  if (engine::Rigidbody* body = ballsRigidbodyArray[std::size_t(val)]) {
    body->setVelocity(Vector3(0.0f));
    body->setFreezePositionY(true);
  }
  engine::Scheduler& scheduler = eng().scheduler();
  for (const float delay : {0.15f, 0.3f, 0.45f}) {
    scheduler.invoke("checkBallPlacementCollision", delay);
  }
}

bool mainScript::refreshStrikerPlaceable() {
  if (cueBallObj == nullptr) return strikerPlaceble;
  // The overlap flag follows the striker's trigger, which cannot see a coin that left it
  // while the flag was not watched (during the computer's placement, say): a turn that
  // began with it stuck would never offer the meter. Each human turn looks again.
  std::array<engine::Collider*, 1> near{};
  const bool clear = eng().physics().overlapSphere(cueBallObj->position(), 0.7f, ballsLayerMask,
                                                   near) == 0;
  markStrikerPlacement(clear);
  return clear;
}

void mainScript::markStrikerPlacement(bool clear) {
  strikerPlaceble = clear;
  setActive(golaErrorObj, !clear);
  if (clear) {
    hideBottomBlinkingText();
  } else {
    showBottomBlinkingText("Don't Touch The Coins");
  }
}

Vector3 mainScript::baselineCentre(TURN player) const {
  if (player == PLAYER_1) return CUEBALL_START_POS;
  return {-CUEBALL_START_POS.x, CUEBALL_START_POS.y, -CUEBALL_START_POS.z};
}

void mainScript::guiBallDisplay8BallInvoke() {
  if (guiBallDisplayImg != nullptr) guiBallDisplayImg->sprite = guiBallsTex[currentTurn];
}

}  // namespace game
