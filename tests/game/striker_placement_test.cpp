// Striker placement on the real board: the baseline limit, the drag by the aim input, the
// placement ring, the error marker's pulse, the end of placement and the returned piece
// pushed clear of the others.

#include "engine/physics/rigidbody.h"
#include "scenario/placement_power_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testing_support {
namespace {

using game::mainScript;
using engine::Vector2;
using engine::Vector3;

constexpr float kPositionTolerance = 1e-4f;

class StrikerPlacement : public PlacementPowerTest {};

TEST_F(StrikerPlacement, TheStrikerStaysOnTheMoversBaselineWithinEightPointFour) {
  struct Case {
    game::TURN turn;
    Vector3 from;
    float x;
    float z;
  };
  const Case cases[] = {
      {game::PLAYER_1, {20.0f, 3.6f, -9.5f}, 8.4f, -9.5f},
      {game::PLAYER_1, {-9.0f, 3.6f, -3.0f}, -8.4f, -9.5f},
      {game::PLAYER_1, {2.5f, 3.6f, 4.0f}, 2.5f, -9.5f},
      {game::PLAYER_2, {8.5f, 3.6f, -9.5f}, 8.4f, 9.5f},
      {game::PLAYER_2, {-1.0f, 3.6f, 9.7f}, -1.0f, 9.5f},
  };
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.turn)) + " from x " + std::to_string(c.from.x));
    mainScript::currentTurn = c.turn;
    g.cueBallObj->setPosition(c.from);
    g.cueBallRigidbody->setVelocity({3.0f, 0.0f, 1.0f});
    g.limitBallInHand();
    const Vector3 at = g.cueBallObj->position();
    EXPECT_NEAR(at.x, c.x, kPositionTolerance);
    EXPECT_NEAR(at.y, 3.6f, kPositionTolerance);
    EXPECT_NEAR(at.z, c.z, kPositionTolerance);
    EXPECT_NEAR(engine::length(g.cueParentObjTransform->position() - at), 0.0f, kPositionTolerance);
    EXPECT_EQ(engine::length(g.cueBallRigidbody->velocity()), 0.0f);
  }
}

TEST_F(StrikerPlacement, TheAimInputSlidesTheHeldStrikerAlongTheBaseline) {
  struct Case {
    const char* name;
    game::TURN turn;
    float yaw;  // of the aim pivot
    Vector2 input;
    float fromX;
    float toX;
  };
  const Case cases[] = {
      {"8 across with the aim up the board moves 2", game::PLAYER_1, 0.0f, {8.0f, 0.0f}, 0.0f, 2.0f},
      {"leftwards", game::PLAYER_1, 0.0f, {-4.0f, 0.0f}, 1.0f, 0.0f},
      {"up the screen moves nothing with the aim straight", game::PLAYER_1, 0.0f, {0.0f, 8.0f},
       1.0f, 1.0f},
      {"up the screen slides it with the aim turned", game::PLAYER_1, 90.0f, {0.0f, 8.0f}, 1.0f,
       3.0f},
      {"player 2 sees the board the other way", game::PLAYER_2, 180.0f, {8.0f, 0.0f}, 0.0f, -2.0f},
      {"stopped at the end", game::PLAYER_1, 0.0f, {8.0f, 0.0f}, 7.9f, 8.4f},
  };
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainScript::currentTurn = c.turn;
    placeStriker(c.fromX);
    g.cueParentObjTransform->setEulerAngles({0.0f, c.yaw, 0.0f});
    g.inputValues = c.input;
    g.strikerDragStage();
    const Vector3 at = g.cueBallObj->position();
    EXPECT_NEAR(at.x, c.toX, 1e-3f);
    EXPECT_NEAR(at.z, c.turn == game::PLAYER_1 ? -9.5f : 9.5f, kPositionTolerance);
    // The ring lies under the striker, at its own height.
    const Vector3 ring = g.ballInHandIndicatorObj->position();
    EXPECT_NEAR(ring.x, at.x, kPositionTolerance);
    EXPECT_NEAR(ring.z, at.z, kPositionTolerance);
  }
  g.inputValues = {0.0f, 0.0f};
}

TEST_F(StrikerPlacement, TheHeldStrikersRingBreathesEveryOnePointTwoSeconds) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  const float ringY = g.ballInHandIndicatorObj->position().y;
  g.bBallInHand = true;
  g.ballInHandIndicatorObj->setActive(true);
  float low = 100.0f, high = 0.0f;
  for (int i = 0; i < 72; ++i) {
    frames(1);
    const Vector3 scale = g.ballInHandIndicatorObj->localScale();
    EXPECT_EQ(scale.x, scale.z);
    EXPECT_EQ(scale.y, 1.0f);
    low = std::min(low, scale.x);
    high = std::max(high, scale.x);
  }
  // Sampled at 60 frames a second, within a frame's change (3 x 1/60) of the ends.
  EXPECT_NEAR(low, 4.5f, 0.05f);
  EXPECT_NEAR(high, 6.3f, 0.05f);
  EXPECT_NEAR(g.ballInHandIndicatorObj->position().y, ringY, kPositionTolerance);
  g.bBallInHand = false;
}

TEST_F(StrikerPlacement, TheErrorMarkerPulsesBetweenOnePointFiveAndThree) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  g.strikerPlaceble = false;
  float low = 100.0f, high = 0.0f;
  for (int i = 0; i < 38; ++i) {  // one period, 2 pi / 10 s
    frames(1);
    const Vector3 scale = g.golaErrorTrans->localScale();
    EXPECT_EQ(scale.x, g.golaErrorScaleVal);
    EXPECT_EQ(scale.y, g.golaErrorScaleVal);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_GE(scale.x, 1.5f);
    EXPECT_LE(scale.x, 3.0f);
    low = std::min(low, scale.x);
    high = std::max(high, scale.x);
  }
  EXPECT_NEAR(low, 1.5f, 0.05f);
  EXPECT_NEAR(high, 3.0f, 0.05f);
  // Placeable again: the pulse stops where it was.
  g.strikerPlaceble = true;
  const float last = g.golaErrorScaleVal;
  frames(5);
  EXPECT_EQ(g.golaErrorScaleVal, last);
}

TEST_F(StrikerPlacement, EndingPlacementArmsTheShotUnlessTheMatchIsOver) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  const auto holdStriker = [&g] {
    g.bBallInHand = true;
    g.ballInHandIndicatorObj->setActive(true);
    g.okBtnObj->setActive(true);
    g.showPowerMeter(false);
  };
  holdStriker();
  g.bGameOver = true;
  g.onClickPlaceCueOkBtn();
  EXPECT_TRUE(g.bBallInHand);
  EXPECT_TRUE(g.ballInHandIndicatorObj->activeSelf());
  EXPECT_TRUE(g.okBtnObj->activeSelf());
  EXPECT_FALSE(game::uiAnimatorPowerMeter::meterShown());

  g.bGameOver = false;
  place(3, 2.0f, 2.0f);
  g.ballsRigidbodyArray[3]->setKinematic(true);
  g.onClickPlaceCueOkBtn();
  EXPECT_FALSE(g.bBallInHand);
  EXPECT_FALSE(g.ballInHandIndicatorObj->activeSelf());
  EXPECT_FALSE(g.okBtnObj->activeSelf());
  EXPECT_TRUE(game::uiAnimatorPowerMeter::meterShown());
  EXPECT_FALSE(g.ballsRigidbodyArray[3]->isKinematic());
  EXPECT_TRUE(g.guiBallDisplayObj->activeSelf());
  EXPECT_TRUE(g.guideFullLineTransform->activeSelf());
  EXPECT_EQ(g.cueSetPosTransform->parent(), g.cueGroupTransform);
}

TEST_F(StrikerPlacement, AReturnedPieceIsPushedClearOfThePiecesItOverlaps) {
  struct Piece {
    int k;
    float x;
    float z;
  };
  struct Case {
    const char* name;
    Vector2 returned;  // where piece 18 is put back
    std::vector<Piece> others;
    Vector2 expected;
  };
  const Case cases[] = {
      {"0.4 from a piece goes to 1.1 on the line through both", {0.4f, 0.0f}, {{0, 0.0f, 0.0f}},
       {1.1f, 0.0f}},
      {"diagonally", {0.3f, 0.4f}, {{2, 0.0f, 0.0f}}, {0.66f, 0.88f}},
      {"exactly 1.0 away is clear", {1.0f, 0.0f}, {{0, 0.0f, 0.0f}}, {1.0f, 0.0f}},
      {"on the very same spot goes along +x", {3.0f, 3.0f}, {{5, 3.0f, 3.0f}}, {4.1f, 3.0f}},
      // Away from piece 1 first, which lands it on piece 4, which pushes it back onto
      // piece 1: the next scheduled pass deals with that.
      {"pushed in index order", {0.5f, 0.0f}, {{1, 0.0f, 0.0f}, {4, 1.5f, 0.0f}}, {0.4f, 0.0f}},
      {"pieces off the board do not count", {0.2f, 0.0f}, {}, {0.2f, 0.0f}},
  };
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearBoard();
    // Piece 7 lies under piece 18 but is off the board.
    place(7, c.returned.x, c.returned.y);
    g.ballsArray[7]->setActive(false);
    for (const Piece& p : c.others) place(p.k, p.x, p.z);
    place(18, c.returned.x, c.returned.y);
    g.setAllBallKinematic(true, 99);
    g.ballToBePlaced = 18;
    g.checkBallPlacementCollision();
    const Vector3 at = g.ballsArray[18]->position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(at.z, c.expected.y, 1e-4f);
    EXPECT_NEAR(at.y, 3.6f, 1e-4f);
    for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
      if (g.ballsArray[std::size_t(k)]->activeSelf()) {
        EXPECT_FALSE(g.ballsRigidbodyArray[std::size_t(k)]->isKinematic()) << k;
      }
    }
  }
  // A stored index out of range moves nothing.
  const Vector3 before = g.ballsArray[18]->position();
  for (const int bad : {-1, 19, 1000}) {
    g.ballToBePlaced = bad;
    g.checkBallPlacementCollision();
    EXPECT_EQ(g.ballsArray[18]->position(), before) << bad;
  }
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// The trigger lets go of a coin as soon as the two no longer touch (1.19 apart), but the
// flag asks for nothing within 0.7 of the striker's centre (1.2 from a coin's): a coin let
// go of in between leaves the flag down with no event to come. Dragging on clears it.
TEST_F(StrikerPlacement, ACoinLetGoOfJustShortOfTheClearanceStillClearsTheFlagOnTheWay) {
  startWith(mainScript::SET_POWER);
  mainScript& g = game();
  place(4, 1.195f, -9.5f);
  placeStriker(0.0f);
  frames(2);
  g.strikerPlaceble = false;
  g.golaErrorObj->setActive(true);
  g.bBallInHand = true;
  // Still within the clearance: the flag stays down.
  g.inputValues = {0.0f, 0.0f};
  g.strikerDragStage();
  EXPECT_FALSE(g.strikerPlaceble);
  // A little further away: clear, the marker gone and the meter on its way back.
  g.inputValues = {-1.0f, 0.0f};
  g.strikerDragStage();
  EXPECT_LT(g.cueBallObj->position().x, 0.0f);
  EXPECT_TRUE(g.strikerPlaceble);
  EXPECT_FALSE(g.golaErrorObj->activeSelf());
  EXPECT_TRUE(game::uiAnimatorPowerMeter::meterShown());
  g.bBallInHand = false;
}

}  // namespace
}  // namespace testing_support
