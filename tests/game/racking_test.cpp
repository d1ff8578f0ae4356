// Laying out the pieces and starting a match, through the real scene: the fly-in of a full
// rack, the spots of a challenge level, the kinematic switch of the pieces on the board, the
// choice of a challenge level and the turn indicator of a classic match.

#include "engine/physics/rigidbody.h"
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

TEST_F(Racking, TheKinematicSwitchLeavesPocketedPiecesAndTheExceptionAlone) {
  game().gameMode = mainScript::CLASSIC;
  game().activateBalls(true);
  auto& bodies = game().ballsRigidbodyArray;
  for (engine::Rigidbody* body : bodies) body->setKinematic(false);
  // Pocketed: one left dynamic, one left kinematic.
  game().ballsArray[3]->setActive(false);
  game().ballsArray[18]->setActive(false);
  bodies[18]->setKinematic(true);

  game().setAllBallKinematic(true, 5);
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    const bool expected = k == 18 || (k != 3 && k != 5);
    EXPECT_EQ(bodies[std::size_t(k)]->isKinematic(), expected) << k;
  }

  // 99: no exception.
  game().setAllBallKinematic(false, 99);
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    EXPECT_EQ(bodies[std::size_t(k)]->isKinematic(), k == 18) << k;
  }
  game().setAllBallKinematic(true, 99);
  for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
    EXPECT_EQ(bodies[std::size_t(k)]->isKinematic(), k != 3) << k;
  }
}

TEST_F(Racking, ALockedChallengeLevelDoesNotStart) {
  mainScript& g = game();
  g.setGameMode(mainScript::CHALLENGES);
  g.setModeType(mainScript::SOLO);
  g.curChallengeLevel = 3;  // the highest unlocked
  for (const int locked : {4, 29, -1}) {
    g.startChallengeLevel(locked);
    EXPECT_EQ(g.curChallengeLevel, 3) << locked;
    EXPECT_FALSE(engine_->scheduler().isInvoking("doToss")) << locked;
  }
  frames(60);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");

  g.startChallengeLevel(2);
  EXPECT_EQ(g.curChallengeLevel, 2);
  EXPECT_TRUE(engine_->scheduler().isInvoking("doToss"));
  frames(60);
  EXPECT_EQ(mainScript::curScreen, "InGame");
  const auto& targets = challengeArrays::normalPos[2];
  EXPECT_NEAR(g.ballsArray[9]->position().x, targets[0].x, 1e-4f);
  EXPECT_NEAR(g.ballsArray[9]->position().z, targets[0].y, 1e-4f);
}

TEST_F(Racking, OnlyAClassicMatchRepeatsTheTurnIndicator) {
  struct Case {
    mainScript::GAME_MODE mode;
    mainScript::MODE_TYPE type;
    bool repeats;
  };
  const Case cases[] = {{mainScript::CLASSIC, mainScript::SINGLE_PLAYER, true},
                        {mainScript::CLASSIC, mainScript::TWO_PLAYER, true},
                        {mainScript::TIME_TRIAL, mainScript::SOLO, false},
                        {mainScript::PRACTICE, mainScript::SOLO, false},
                        {mainScript::CHALLENGES, mainScript::SOLO, false}};
  for (const Case& c : cases) {
    game().setGameMode(c.mode);
    game().setModeType(c.type);
    game().startNewGame();
    EXPECT_EQ(engine_->scheduler().isInvoking("guiBallDisplay8BallInvoke"), c.repeats)
        << int(c.mode);
    // Still repeating after its first run at 1 s and a few beats of 0.5 s.
    frames(150);
    EXPECT_EQ(engine_->scheduler().isInvoking("guiBallDisplay8BallInvoke"), c.repeats)
        << int(c.mode);
  }
}

}  // namespace
