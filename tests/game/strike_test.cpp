// The strike on the real board: the launch speed and its bank factor, the striker's own
// damping, the shares of the scripted first contact, and the cue rig's two poses.

#include "content/board/board_layout.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "scenario/board_play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::mainScript;

class Strike : public testing_support::BoardPlayTest {
 protected:
  void SetUp() override {
    BoardPlayTest::SetUp();
    startMatch(mainScript::PRACTICE, mainScript::SOLO);
    clearBoard();
    game().strikeCount = 1;  // past the opening break
  }
  engine::Rigidbody& striker() { return *game().cueBallRigidbody; }
};

TEST_F(Strike, TheLaunchSpeedIsNinetyTimesThePowerAndABankShotLeavesHarder) {
  struct Case {
    const char* name;
    bool coinInTheWay;
    bool computer;
    float power;
    float speed;
  };
  const Case cases[] = {
      {"straight at a coin", true, false, 0.5f, 45.0f},
      {"at a side, with room after it", false, false, 0.5f, 67.5f},
      {"the computer's bank shot", false, true, 0.5f, 45.0f},
      {"no power still counts", true, false, 0.0f, 0.0f},
      // What no control gives: a script's negative or absurd power is held in range.
      {"a negative power", true, false, -5.0f, 0.0f},
      {"an absurd power", true, false, 1.0e6f, 900.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainScript& g = game();
    clearBoard();
    placeStriker(0.0f);
    if (c.coinInTheWay) place(4, 0.0f, 0.0f);
    aimAt(0.0f, 0.0f);
    g.aiPlaying = c.computer;
    frames(2);
    const int strikes = g.strikeCount;
    g.hitTheBall(c.power);
    EXPECT_EQ(g.strikeCount, strikes + 1);
    EXPECT_NEAR(engine::length(striker().velocity()), c.speed, 1e-3f);
    EXPECT_EQ(g.checkFixedUpdateBallTouch, c.coinInTheWay);
    EXPECT_FALSE(mainScript::ballIsStanding);
    EXPECT_FALSE(g.cueBallCollider->isTrigger());
    // Resolved at the next rest; with no power that is the very next frame.
    if (c.speed == 0.0f) {
      frames(1);
      EXPECT_TRUE(mainScript::ballIsStanding);
    }
    g.aiPlaying = false;
    ASSERT_GT(waitForRest(), 0.0f);
  }
}

TEST_F(Strike, NothingIsLaunchedOnceTheMatchIsOver) {
  mainScript& g = game();
  g.bGameOver = true;
  const int strikes = g.strikeCount;
  g.hitTheBall(1.0f);
  EXPECT_EQ(g.strikeCount, strikes);
  EXPECT_EQ(engine::length(striker().velocity()), 0.0f);
  EXPECT_TRUE(mainScript::ballIsStanding);
}

TEST_F(Strike, TheStrikerSlowsByItsOwnFactorsAndThePowder) {
  struct Case {
    float powder;
    float speed;
    float after;
  };
  const Case cases[] = {
      {0.0f, 90.0f, 88.2f},   // fast: 2 % a step
      {0.0f, 4.0f, 3.76f},    // slow: 6 % a step
      {0.0f, 0.105f, 0.0f},   // below the stop speed: stopped
      {0.01f, 90.0f, 89.1f},  // a slipperier board
      {-0.02f, 3.0f, 2.76f},  // a slower one
  };
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    mainScript::powderAmountVal = c.powder;
    g.checkFixedUpdateBallTouch = false;
    g.velocityOnHit = c.speed;
    striker().setVelocity({c.speed, 0.0f, 0.0f});
    g.fixedUpdate();
    EXPECT_NEAR(striker().velocity().x, c.after, 1e-4f);
    // The recorded launch speed follows the same factor.
    if (c.after > 0.0f) {
      EXPECT_NEAR(g.velocityOnHit, c.after, 1e-4f);
    }
  }
  mainScript::powderAmountVal = 0.0f;
}

TEST_F(Strike, TheScriptedContactSharesTheSpeedByTheCutAngle) {
  struct Case {
    float angle;
    float coinShare;
    float strikerShare;
  };
  const Case cases[] = {{0.0f, 1.0f, 0.24f},         {15.0f, 0.8333333f, 0.24f},
                        {15.5f, 0.8277778f, 0.1722222f}, {30.0f, 0.6666667f, 0.3333333f},
                        {45.0f, 0.5f, 0.5f},          {60.0f, 0.3333333f, 0.6666667f},
                        {90.0f, 0.0f, 1.0f}};
  mainScript& g = game();
  g.strikeCount = 2;  // the strike that made it 1 was the break
  place(6, 0.0f, 0.0f);
  engine::Rigidbody& coin = *g.ballsRigidbodyArray[6];
  const engine::Vector3 push = engine::normalise(engine::Vector3(1.0f, 0.0f, 1.0f));
  const engine::Vector3 rebound = engine::normalise(engine::Vector3(-1.0f, 0.0f, 1.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    mainScript::ballIsStanding = false;
    g.firstBallTouched = false;
    g.checkFixedUpdateBallTouch = true;
    g.collidedWithSide = false;
    g.firstTargetBallToHit = g.ballsArray[6];
    g.angleOnHit = c.angle;
    g.velocityOnHit = 50.0f;
    g.lastTargetVector = push;
    g.cueBallReboundVector = rebound;
    // Launched from here, with the contact point reached.
    g.cueBallPosOnHit = g.cueBallObj->position();
    g.cueBallToAimColRingDistanceOnHit = 0.0f;
    g.scriptedFirstContact();
    EXPECT_TRUE(g.firstBallTouched);
    EXPECT_FALSE(g.checkFixedUpdateBallTouch);
    EXPECT_TRUE(g.collidedWithSide);
    const engine::Vector3 coinVelocity = coin.velocity();
    EXPECT_NEAR(engine::length(coinVelocity), 50.0f * c.coinShare, 1e-3f);
    if (c.coinShare > 0.0f) {
      EXPECT_GT(engine::dot(engine::normalise(coinVelocity), push), 0.9999f);
    }
    const engine::Vector3 strikerVelocity = striker().velocity();
    EXPECT_NEAR(engine::length(strikerVelocity), 50.0f * c.strikerShare, 1e-3f);
    EXPECT_GT(engine::dot(engine::normalise(strikerVelocity), rebound), 0.9999f);
  }
  // Once fired, or while everything stands, nothing more is scripted.
  coin.setVelocity(engine::Vector3(0.0f));
  g.scriptedFirstContact();
  EXPECT_EQ(engine::length(coin.velocity()), 0.0f);
}

TEST_F(Strike, TheCueRestsAtTheBoardsEdgeBehindTheStrikerAndAimsFromCloser) {
  namespace layout = content::layout;
  mainScript& g = game();
  struct Case {
    bool aiming;
    float sideways;
  };
  for (const Case c : {Case{false, 4.0f}, Case{true, 1.0f}}) {
    SCOPED_TRACE(c.aiming);
    placeStriker(2.0f);
    aimAt(2.0f, 14.0f);  // straight up the board
    g.toggleSelectedCue(c.aiming);
    const engine::Vector3 pose = g.cueSetPosHoldingParentTrans->position();
    // On the near face of the box around the board, off to the aim's right.
    EXPECT_NEAR(pose.z, -layout::kFrameOuter, 1e-3f);
    EXPECT_NEAR(pose.x, 2.0f + c.sideways, 1e-3f);
    const engine::Vector3 toStriker = engine::normalise(g.cueBallObj->position() - pose);
    EXPECT_GT(engine::dot(g.cueSetPosHoldingParentTrans->forward(), toStriker), 0.9999f);
    EXPECT_EQ(g.cueSetPosTransform->parent(),
              c.aiming ? g.cueGroupTransform : g.cueSetPosHoldingRotatorTrans);
  }
}

TEST_F(Strike, EachPlayerAimsUpTheBoardAtTheStartOfATurn) {
  mainScript& g = game();
  g.cueDistance = 0.5f;
  for (const game::TURN turn : {game::PLAYER_2, game::PLAYER_1}) {
    SCOPED_TRACE(int(turn));
    mainScript::currentTurn = turn;
    aimAt(10.0f, 0.0f);
    g.resetCueAndCamDirection();
    const engine::Vector3 aim = g.cueParentObjTransform->forward();
    EXPECT_NEAR(aim.z, turn == game::PLAYER_1 ? 1.0f : -1.0f, 1e-5f);
    EXPECT_NEAR(g.inputToRotValue.x, turn == game::PLAYER_1 ? 0.0f : 180.0f, 1e-3f);
    EXPECT_EQ(g.inputToRotTarget.x, g.inputToRotValue.x);
    EXPECT_NEAR(g.cueGroupTransform->localPosition().z, -(0.5f + 0.5f * 3.5f), 1e-5f);
    // The camera hangs under the in-game rig again, turned with the aim.
    EXPECT_EQ(g.cameraObjTransform->parent(), g.camParentObjInGameTransform);
  }
}

}  // namespace
