// Laying out the pieces: the fly-in of a full rack and the spots of a challenge level,
// through the real scene.

#include "game/levels/challenge_arrays.h"
#include "game/main_script.h"
#include "real_game_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::challengeArrays;
using game::mainScript;

using Racking = testing_support::RealGameTest;

TEST_F(Racking, MeshesAreThrownOutThenGlideHomeQueenFirst) {
  game().gameMode = mainScript::PRACTICE;
  game().activateBalls(true);
  // Thrown 5 to 10 units out on each axis, at height 4.1.
  for (engine::GameObject* mesh : game().ballsInnerMeshArray) {
    const engine::Vector3 p = mesh->position();
    EXPECT_GE(std::fabs(p.x), 5.0f - 1e-4f);
    EXPECT_LE(std::fabs(p.x), 10.0f + 1e-4f);
    EXPECT_GE(std::fabs(p.z), 5.0f - 1e-4f);
    EXPECT_LE(std::fabs(p.z), 10.0f + 1e-4f);
    EXPECT_NEAR(p.y, 4.1f, 1e-4f);
  }
  // After 0.2 s the queen has left, white coin 0 (released last) not yet.
  frames(12);
  const auto offset = [&](int k) {
    return engine::length(game().ballsInnerMeshArray[std::size_t(k)]->localPosition());
  };
  EXPECT_LT(offset(18), offset(0));
  // The whole rack is home within a couple of seconds, and the repeating call has ended.
  frames(150);
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    const engine::Vector3 local = game().ballsInnerMeshArray[std::size_t(k)]->localPosition();
    EXPECT_LT(std::fabs(local.x), 0.001f) << k;
    EXPECT_LT(std::fabs(local.z), 0.001f) << k;
  }
  EXPECT_FALSE(engine_->scheduler().isInvoking("coinsComingStartAnimInvoke"));
  EXPECT_LT(game().coinsComingIndexAnim, 0);
}

TEST_F(Racking, AChallengePlacesTargetsAndFromTheSecondLevelObstacles) {
  for (const int level : {0, 1, 15, 29}) {
    game().gameMode = mainScript::CHALLENGES;
    game().curChallengeLevel = level;
    game().activateBalls(true);
    const auto& targets = challengeArrays::normalPos[std::size_t(level)];
    const auto obstacles = challengeArrays::placedObstacles(level);
    for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
      const engine::GameObject* piece = game().ballsArray[std::size_t(k)];
      const bool isTarget = k >= 9 && k < 9 + int(targets.size());
      const bool isObstacle = k < int(obstacles.size());
      EXPECT_EQ(piece->activeSelf(), isTarget || isObstacle) << "level " << level << " piece " << k;
      if (isTarget) {
        EXPECT_NEAR(piece->position().x, targets[std::size_t(k - 9)].x, 1e-4f);
        EXPECT_NEAR(piece->position().z, targets[std::size_t(k - 9)].y, 1e-4f);
      }
      if (isObstacle) {
        EXPECT_NEAR(piece->position().x, obstacles[std::size_t(k)].x, 1e-4f);
        EXPECT_NEAR(piece->position().z, obstacles[std::size_t(k)].y, 1e-4f);
      }
      if (piece->activeSelf()) {
        EXPECT_NEAR(piece->position().y, 3.6f, 1e-4f);
      }
    }
    EXPECT_FALSE(game().ballsArray[18]->activeSelf());  // the queen is never used
    if (level == 0) {
      EXPECT_TRUE(obstacles.empty());
    }
  }
}

}  // namespace
