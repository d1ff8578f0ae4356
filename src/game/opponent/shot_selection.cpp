// What the computer plays: which of its coins, or the queen, into which pocket, and whether
// as an aimed pot, a direct hit or a bank shot found by sweeping the aim.
//
// Every target is judged by plain geometry: a free path from the striker, the pockets it
// can reach without another piece in the way, and how straight the pot is, measured as the
// angle at the target between the way back to the striker and the way on to the pocket.

#include <algorithm>

#include "game/main_script.h"
#include "game/opponent/piece_names.h"

namespace game {

namespace {

// A pot straighter than this (a cut of less than 50 degrees) is worth aiming for.
constexpr float kAimedPotAngle = 130.0f;
// The path casts towards a coin and towards the queen stop this far short of its centre.
constexpr float kCoinPathShortfall = 1.0f;
constexpr float kQueenPathShortfall = 1.5f;
// With this many of its coins down, a queen it cannot pot is still worth a direct hit.
constexpr int kQueenDirectHitCoins = 7;

// Aimed pots per run of turns at each strength; the strongest aims for every one.
[[nodiscard]] bool aimedPotAllowed(int aiDifficulty, int pottedThisRun) {
  switch (ai::strength(aiDifficulty)) {
    case 0:
      return pottedThisRun < 2;
    case 1:
      return pottedThisRun < 4;
    default:
      return true;
  }
}

}  // namespace

float mainScript::aiPotAngle(const Vector3& targetPos, int h) const {
  const Vector3 aimFrom = cueParentObjTransform != nullptr ? cueParentObjTransform->position()
                          : cueBallObj != nullptr          ? cueBallObj->position()
                                                           : Vector3(0.0f);
  return engine::angleBetween(aimFrom - targetPos, holesTriggerPos[std::size_t(h)] - targetPos);
}

void mainScript::aiStudyPockets(const Vector3& targetPos) {
  aiAllPossibleHoleAngles.fill(0.0f);
  engine::PhysicsWorld& physics = eng().physics();
  for (int h = 0; h < TOTAL_HOLES_COUNT; ++h) {
    const Vector3 toHole = holesTriggerPos[std::size_t(h)] - targetPos;
    const float reach = engine::length(toHole);
    if (!(reach > 0.0f)) continue;
    // From one unit off the target's centre, clear of the target itself.
    const Vector3 start = targetPos + toHole / reach;
    if (!physics.sphereCast(start, sCastRadiusSm, toHole, reach, ballsLayerMask, lineHit)) {
      aiAllPossibleHoleAngles[std::size_t(h)] = aiPotAngle(targetPos, h);
    }
  }
}

void mainScript::aiGetAllPossibleHoleAngles() {
  if (aiBallNum < 0 || aiBallNum >= TOTAL_BALLS_COUNT) {
    aiAllPossibleHoleAngles.fill(0.0f);
    return;
  }
  const GameObject* target = ballsArray[std::size_t(aiBallNum)];
  if (target == nullptr) {
    aiAllPossibleHoleAngles.fill(0.0f);
    return;
  }
  aiStudyPockets(target->position());
}

void mainScript::aiMainStep() {
  if (cueBallObj == nullptr) return;
  engine::PhysicsWorld& physics = eng().physics();
  const Vector3 striker = cueBallObj->position();
  aiBestPossibleHoleNumPerBall.fill(0);
  aiBestPossibleHoleAnglePerBall.fill(0.0f);

  // Freestyle scores every coin for whoever pockets it.
  const int firstTarget = ruleSet == FREESTYLE_RULES ? rules::kFirstWhite : ai::kFirstComputerCoin;
  for (int k = firstTarget; k <= ai::kLastComputerCoin; ++k) {
    const GameObject* coin = ballsArray[std::size_t(k)];
    if (coin == nullptr || !coin->activeSelf()) continue;
    const Vector3 target = coin->position();
    const float reach = engine::distance(striker, target) - kCoinPathShortfall;
    if (physics.sphereCast(striker, sCastRadiusSm, target - striker, reach, ballLineLayerMask,
                           lineHit)) {
      continue;
    }
    aiStudyPockets(target);
    float best = 0.0f;
    int bestHole = 0;
    // Ties go to the higher pocket index.
    for (int h = 0; h < TOTAL_HOLES_COUNT; ++h) {
      if (aiAllPossibleHoleAngles[std::size_t(h)] >= best) {
        best = aiAllPossibleHoleAngles[std::size_t(h)];
        bestHole = h;
      }
    }
    aiBestPossibleHoleAnglePerBall[std::size_t(k)] = best;
    aiBestPossibleHoleNumPerBall[std::size_t(k)] = bestHole;
  }

  const auto first = aiBestPossibleHoleAnglePerBall.begin() + firstTarget;
  const auto last = aiBestPossibleHoleAnglePerBall.begin() + ai::kLastComputerCoin + 1;
  // max_element keeps the lowest index among equal angles.
  const auto bestCoin = std::max_element(first, last);
  const float straightest = *bestCoin;
  if (!(straightest > 0.0f)) {
    // No coin has both a free path and an open pocket.
    aiReboundShot();
    return;
  }
  aiBallNum = int(bestCoin - aiBestPossibleHoleAnglePerBall.begin());
  if (straightest > kAimedPotAngle && aimedPotAllowed(aiDifficulty, aiBallsPottedInThisTurn)) {
    aiShoot(aiBestPossibleHoleNumPerBall[std::size_t(aiBallNum)]);
  } else {
    aiJustHitTargetBall();
  }
}

void mainScript::aiTargetQueen() {
  aiBallNum = ai::kQueen;
  const GameObject* queen = ballsArray[std::size_t(ai::kQueen)];
  if (queen == nullptr || !queen->activeSelf() || cueBallObj == nullptr) {
    aiMainStep();
    return;
  }
  const Vector3 striker = cueBallObj->position();
  const Vector3 target = queen->position();
  const float reach = engine::distance(striker, target) - kQueenPathShortfall;
  const bool blocked = eng().physics().sphereCast(striker, sCastRadiusStriker, target - striker,
                                                  reach, ballLineLayerMask, lineHit);
  if (!blocked) {
    aiGetAllPossibleHoleAngles();
    const auto straightest =
        std::max_element(aiAllPossibleHoleAngles.begin(), aiAllPossibleHoleAngles.end());
    if (*straightest > kAimedPotAngle) {
      aiShoot(int(straightest - aiAllPossibleHoleAngles.begin()));
      return;
    }
    if (*straightest > 0.0f) {
      // No open pocket is straight enough: the straightest pocket of all, even one behind
      // another piece.
      int bestHole = 0;
      for (int h = 1; h < TOTAL_HOLES_COUNT; ++h) {
        if (aiPotAngle(target, h) > aiPotAngle(target, bestHole)) bestHole = h;
      }
      aiShoot(bestHole);
      return;
    }
  }
  if (ballsPottedArray[std::size_t(ballsAssignment[1])] >= kQueenDirectHitCoins) {
    aiJustHitTargetBall();
  } else {
    aiMainStep();
  }
}

}  // namespace game
