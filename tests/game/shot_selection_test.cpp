// The computer's shot selection on small boards laid out in the real scene: which piece it
// plays, into which pocket, as what kind of shot, and with what power.

#include "game/computer_turn_fixture.h"

#include "engine/physics/raycast_hit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::Vector3;
using game::mainScript;
using Kind = testing_support::ComputerTurnTest::Kind;

constexpr float kPowerTol = 1e-4f;
constexpr float kAngleTol = 0.05f;

class ShotSelection : public testing_support::ComputerTurnTest {
 protected:
  [[nodiscard]] Vector3 strikerPos() { return game().cueBallObj->position(); }
  [[nodiscard]] Vector3 pocket(int h) { return game().holesTriggerPos[std::size_t(h)]; }

  // The spot fromPocket short of pocket h on the line from the striker to it.
  [[nodiscard]] Vector3 onLineToPocket(int h, float fromPocket) {
    return pocket(h) + engine::normalise(strikerPos() - pocket(h)) * fromPocket;
  }

  // A spot fromPocket from pocket h whose pot angle into h is `angle`, turned off the line
  // to the striker towards +yaw (side 1) or -yaw (side -1).
  [[nodiscard]] Vector3 spotWithPotAngle(int h, float angle, float fromPocket, float side) {
    const Vector3 back = engine::normalise(strikerPos() - pocket(h));
    const auto spotAt = [&](float turn) {
      const float r = engine::degToRad(side * turn);
      const Vector3 dir(back.x * std::cos(r) + back.z * std::sin(r), 0.0f,
                        -back.x * std::sin(r) + back.z * std::cos(r));
      return pocket(h) + dir * fromPocket;
    };
    float lo = 0.0f;  // a straight pot
    float hi = 90.0f;
    for (int i = 0; i < 60; ++i) {
      const float mid = 0.5f * (lo + hi);
      if (game().aiPotAngle(spotAt(mid), h) > angle) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    return spotAt(0.5f * (lo + hi));
  }

  void put(int k, const Vector3& at) { place(k, at.x, at.z); }
};

TEST_F(ShotSelection, AStraightPotIsAimedIntoItsPocketAndDropsThere) {
  computerToMove(-8.0f, 2);
  put(9, onLineToPocket(2, 11.0f));
  ASSERT_NEAR(game().aiPotAngle(game().ballsArray[9]->position(), 2), 180.0f, 0.1f);

  const Shot shot = chooseShot();
  EXPECT_EQ(shot.started, Kind::AimedPot);
  ASSERT_TRUE(shot.cueStarted);
  EXPECT_EQ(shot.target, 9);
  EXPECT_EQ(shot.hole, 2);
  EXPECT_NEAR(shot.power, aimedPotPower(9, 2), kPowerTol);
  EXPECT_LT(std::fabs(engine::deltaAngle(bearingTo(9), shot.yaw)), 0.5f);

  // Let the cue go: the coin drops into that pocket.
  const int strikesBefore = game().strikeCount;
  for (int i = 0; i < 200 && game().strikeCount == strikesBefore; ++i) frames(1);
  ASSERT_EQ(game().strikeCount, strikesBefore + 1);
  ASSERT_GT(waitForRest(), 0.0f);
  EXPECT_FALSE(game().ballsArray[9]->activeSelf());
}

TEST_F(ShotSelection, AimedPotsPerRunOfTurnsDependOnStrength) {
  struct Case {
    int strength;
    int pottedThisRun;
    Kind kind;
  };
  const Case cases[] = {
      {0, 0, Kind::AimedPot},  {0, 1, Kind::AimedPot}, {0, 2, Kind::DirectHit},
      {1, 3, Kind::AimedPot},  {1, 4, Kind::DirectHit}, {2, 9, Kind::AimedPot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("strength " + std::to_string(c.strength) + ", " +
                 std::to_string(c.pottedThisRun) + " potted");
    computerToMove(-8.0f, c.strength);
    game().aiBallsPottedInThisTurn = c.pottedThisRun;
    put(9, onLineToPocket(2, 11.0f));
    const Shot shot = chooseShot();
    ASSERT_TRUE(shot.cueStarted);
    EXPECT_EQ(shot.started, c.kind);
    EXPECT_EQ(shot.target, 9);
    if (c.kind == Kind::AimedPot) {
      EXPECT_EQ(shot.hole, 2);
      EXPECT_NEAR(shot.power, aimedPotPower(9, 2), kPowerTol);
    } else {
      EXPECT_TRUE(offCentreByOneAndAHalf(shot, 9)) << shot.yaw << " vs " << bearingTo(9);
      // The side behind the striker (the left one) is nearer than the coin.
      EXPECT_NEAR(shot.power, directHitPower(9, 1.5f), kPowerTol);
    }
  }
}

TEST_F(ShotSelection, APotOfExactlyOneHundredThirtyDegreesIsADirectHit) {
  computerToMove(0.0f, 2);
  // Nudge the spot along x, one representable step at a time, until its pot angle into
  // pocket 0 is 130 exactly as the game computes it.
  const Vector3 near130 = spotWithPotAngle(0, 130.0f, 8.0f, 1.0f);
  Vector3 up = near130;
  Vector3 down = near130;
  bool exact = false;
  for (int i = 0; i < 5000 && !exact; ++i) {
    for (Vector3* spot : {&up, &down}) {
      if (exact) break;
      if (game().aiPotAngle(*spot, 0) == 130.0f) {
        put(9, *spot);
        exact = true;
      }
    }
    up.x = std::nextafter(up.x, 100.0f);
    down.x = std::nextafter(down.x, -100.0f);
  }
  ASSERT_TRUE(exact) << "no spot with a pot angle of exactly 130 degrees";
  ASSERT_EQ(game().aiPotAngle(game().ballsArray[9]->position(), 0), 130.0f);
  const Vector3 spot = game().ballsArray[9]->position();
  game().aiStudyPockets(spot);
  for (int h = 1; h < 4; ++h) ASSERT_LT(game().aiAllPossibleHoleAngles[std::size_t(h)], 130.0f);

  const Shot exactly = chooseShot();
  EXPECT_EQ(exactly.started, Kind::DirectHit);
  EXPECT_EQ(exactly.target, 9);
  EXPECT_FLOAT_EQ(game().aiBestPossibleHoleAnglePerBall[9], 130.0f);

  // A hair straighter is an aimed pot.
  computerToMove(0.0f, 2);
  put(9, spotWithPotAngle(0, 130.05f, 8.0f, 1.0f));
  const Shot straighter = chooseShot();
  EXPECT_EQ(straighter.started, Kind::AimedPot);
  EXPECT_EQ(straighter.hole, 0);
}

TEST_F(ShotSelection, TheStraighterOfTwoCoinsIsAimedIntoItsBestPocket) {
  computerToMove(8.0f, 2);
  // The straighter pot on the higher index, so taking the first coin would be wrong.
  put(9, spotWithPotAngle(1, 150.0f, 7.0f, -1.0f));
  put(10, spotWithPotAngle(3, 170.0f, 11.0f, 1.0f));
  const Shot shot = chooseShot();
  const mainScript& g = game();
  EXPECT_NEAR(g.aiBestPossibleHoleAnglePerBall[9], 150.0f, kAngleTol);
  EXPECT_EQ(g.aiBestPossibleHoleNumPerBall[9], 1);
  EXPECT_NEAR(g.aiBestPossibleHoleAnglePerBall[10], 170.0f, kAngleTol);
  EXPECT_EQ(g.aiBestPossibleHoleNumPerBall[10], 3);
  EXPECT_EQ(shot.started, Kind::AimedPot);
  EXPECT_EQ(shot.target, 10);
  EXPECT_EQ(shot.hole, 3);
  ASSERT_TRUE(shot.cueStarted);
  EXPECT_NEAR(shot.power, aimedPotPower(10, 3), kPowerTol);
}

TEST_F(ShotSelection, AnAlignedAimPushesTheCoinWithinTwoDegreesOfItsPocket) {
  computerToMove(0.0f, 2);
  put(9, {0.0f, 3.6f, 0.0f});
  const Shot shot = chooseShot();
  // 135 degrees into pockets 0 and 1 alike: a coin's tie goes to the higher pocket.
  EXPECT_EQ(shot.started, Kind::AimedPot);
  EXPECT_EQ(shot.hole, 1);
  ASSERT_TRUE(shot.cueStarted);
  EXPECT_NEAR(shot.power, aimedPotPower(9, 1), kPowerTol);
  // The aim turned in many small steps, away from the coin's centre ...
  EXPECT_GT(shot.aimSteps, 20);
  EXPECT_GT(std::fabs(engine::deltaAngle(bearingTo(9), shot.yaw)), 2.0f);
  // ... until the contact pushes the coin towards pocket 1 within the tolerance.
  engine::RaycastHit hit;
  ASSERT_TRUE(engine_->physics().sphereCast(strikerPos(), 0.69f,
                                            game().cueParentObjTransform->forward(), 100.0f,
                                            game().ballsLayerMask, hit));
  EXPECT_EQ(hit.object, game().ballsArray[9]);
  EXPECT_LT(engine::angleBetween(pocket(1) - game().ballsArray[9]->position(), -hit.normal), 2.0f);
}

TEST_F(ShotSelection, AWhiteCoinComingOntoTheAimTurnsThePotIntoADirectHit) {
  computerToMove(0.0f, 2);
  put(9, {0.0f, 3.6f, 0.0f});
  // Beside the path to the coin, clear of it, but in the way of any cut.
  put(0, {-1.4f, 3.6f, 5.0f});
  put(1, {1.4f, 3.6f, 5.0f});
  const Shot shot = chooseShot();
  EXPECT_EQ(shot.started, Kind::AimedPot);
  ASSERT_TRUE(shot.cueStarted);
  EXPECT_EQ(shot.target, 9);
  EXPECT_TRUE(offCentreByOneAndAHalf(shot, 9)) << shot.yaw << " vs " << bearingTo(9);
  // The side behind the striker is nearer than the coin: the plain factor.
  EXPECT_NEAR(shot.power, directHitPower(9, 1.5f), kPowerTol);
  EXPECT_FALSE(engine_->scheduler().isInvoking("aiSetAngle"));
}

TEST_F(ShotSelection, AStrikerThatWouldFollowIntoAPocketIsAvoidedFromStrengthOne) {
  struct Case {
    int strength;
    bool aimed;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE("strength " + std::to_string(c.strength));
    computerToMove(-8.0f, c.strength);
    // Head-on, close to the pocket: after the contact the striker runs on into it.
    put(9, onLineToPocket(2, 5.0f));
    const Shot shot = chooseShot();
    EXPECT_EQ(shot.started, Kind::AimedPot);
    ASSERT_TRUE(shot.cueStarted);
    EXPECT_EQ(shot.target, 9);
    if (c.aimed) {
      EXPECT_NEAR(shot.power, aimedPotPower(9, 2), kPowerTol);
    } else {
      EXPECT_TRUE(offCentreByOneAndAHalf(shot, 9));
      EXPECT_NEAR(shot.power, directHitPower(9, 1.5f), kPowerTol);
    }
  }
}

TEST_F(ShotSelection, ADirectHitIsStrongerFromStrengthOneWhenTheSideBehindIsFarther) {
  struct Case {
    const char* name;
    int strength;
    float coinX;
    float coinZ;
    float factor;
  };
  const Case cases[] = {
      {"far coin, strength 1", 1, 0.0f, 0.0f, 1.5f},
      {"near coin, strength 1", 1, 0.0f, 6.5f, 3.5f},
      {"near coin, strength 2", 2, 0.0f, 6.5f, 3.5f},
      {"near coin, strength 0", 0, 0.0f, 6.5f, 1.5f},
      {"coin behind the baseline, strength 1", 1, 5.0f, 11.5f, 3.5f},
      {"coin behind the baseline, strength 0", 0, 5.0f, 11.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    computerToMove(0.0f, c.strength);
    // Past the aimed pots of every strength but the strongest.
    game().aiBallsPottedInThisTurn = 4;
    put(9, {c.coinX, 3.6f, c.coinZ});
    // The strongest aims at every straight pot: white coins in the way to the two far
    // pockets leave it only sharp ones.
    if (c.strength == 2) {
      put(0, {-3.0f, 3.6f, c.coinZ - 4.0f});
      put(1, {3.0f, 3.6f, c.coinZ - 4.0f});
    }
    const Shot shot = chooseShot();
    EXPECT_EQ(shot.started, Kind::DirectHit);
    EXPECT_EQ(shot.target, 9);
    EXPECT_TRUE(offCentreByOneAndAHalf(shot, 9));
    EXPECT_NEAR(shot.power, directHitPower(9, c.factor), kPowerTol);
  }
}

TEST_F(ShotSelection, CoinsWithEveryPocketBlockedLeadToABankShot) {
  computerToMove(0.0f, 2);
  put(9, {0.0f, 3.6f, 0.0f});
  // A white coin on each diagonal from the coin to a pocket.
  put(0, {-4.0f, 3.6f, -4.0f});
  put(1, {4.0f, 3.6f, -4.0f});
  put(2, {4.0f, 3.6f, 4.0f});
  put(3, {-4.0f, 3.6f, 4.0f});
  const Shot shot = chooseShot();
  EXPECT_EQ(game().aiBestPossibleHoleAnglePerBall[9], 0.0f);
  EXPECT_EQ(shot.started, Kind::Rebound);
  EXPECT_EQ(shot.target, 9);
  ASSERT_TRUE(shot.cueStarted);
  EXPECT_TRUE(game().aiReboundTargetFound);

  // The aim meets a side first, and the bank off it meets one of the computer's pieces.
  mainScript& g = game();
  engine::PhysicsWorld& physics = engine_->physics();
  engine::RaycastHit first;
  ASSERT_TRUE(physics.sphereCast(strikerPos(), 0.69f, g.cueParentObjTransform->forward(), 100.0f,
                                 g.ballLineLayerMask, first));
  EXPECT_TRUE(first.object->compareTag("colSideTag"));
  const Vector3 ring = first.point + first.normal * 0.69f;
  const Vector3 bank =
      engine::normalise(engine::reflect(g.cueParentObjTransform->forward(), first.normal));
  engine::RaycastHit after;
  ASSERT_TRUE(physics.sphereCast(ring, 0.69f, bank, 100.0f, g.ballsLayerMask, after));
  EXPECT_EQ(after.object, g.ballsArray[9]);
  EXPECT_NEAR(shot.power,
              (engine::distance(strikerPos(), ring) + engine::distance(ring, after.point)) / 30.0f,
              1e-3f);
}

TEST_F(ShotSelection, AReboundSearchThatFindsNothingEndsInADirectHitAfterAFullTurn) {
  computerToMove(0.0f, 2);
  put(9, {0.0f, 3.6f, 0.0f});
  // Six white coins all round it, too close together for a striker to pass between.
  for (int i = 0; i < 6; ++i) {
    const float a = engine::degToRad(60.0f * float(i));
    put(i, {1.01f * std::sin(a), 3.6f, 1.01f * std::cos(a)});
  }
  const Shot shot = chooseShot();
  EXPECT_EQ(shot.started, Kind::Rebound);
  ASSERT_TRUE(shot.cueStarted);
  EXPECT_FALSE(game().aiReboundTargetFound);
  EXPECT_EQ(shot.target, 9);
  // 450 steps of 0.8 degrees, one a frame, after the 0.1 s start.
  EXPECT_GE(shot.aimSteps, 450);
  EXPECT_LE(shot.aimSteps, 460);
  EXPECT_TRUE(offCentreByOneAndAHalf(shot, 9));
  EXPECT_NEAR(shot.power, directHitPower(9, 1.5f), kPowerTol);
}

TEST_F(ShotSelection, TheQueenIsTriedOnceAnOwnCoinIsDown) {
  struct Case {
    const char* name;
    std::function<void(mainScript&)> layOut;
    Kind kind;
    int target;
    int hole;  // for an aimed pot
  };
  const Vector3 centre(0.0f, 3.6f, 0.0f);
  const Case cases[] = {
      {"a pocket straight enough: the first of the straightest",
       [&](mainScript& g) {
         g.ballsPottedArray[1] = 1;
         put(18, centre);
         put(9, {6.0f, 3.6f, 2.0f});
       },
       Kind::AimedPot, 18, 0},
      {"open pockets all too sharp: the straightest pocket even if blocked, at any strength",
       [&](mainScript& g) {
         g.ballsPottedArray[1] = 1;
         g.aiDifficulty = 0;
         g.aiBallsPottedInThisTurn = 5;
         placeStriker(-2.0f);
         put(18, centre);
         put(0, {6.0f, 3.6f, -6.0f});  // in the way to pocket 1, the straightest
         put(9, {6.0f, 3.6f, 2.0f});
       },
       Kind::AimedPot, 18, 1},
      {"queen blocked, seven coins down: a direct hit at her",
       [&](mainScript& g) {
         g.ballsPottedArray[1] = 7;
         put(18, centre);
         put(0, {0.0f, 3.6f, 5.0f});
         put(9, {6.0f, 3.6f, 2.0f});
       },
       Kind::DirectHit, 18, -1},
      {"queen blocked, six coins down: the coins",
       [&](mainScript& g) {
         g.ballsPottedArray[1] = 6;
         put(18, centre);
         put(0, {0.0f, 3.6f, 5.0f});
         put(9, {6.0f, 3.6f, 2.0f});
       },
       Kind::AimedPot, 9, 1},
      {"no own coin down yet: the coins",
       [&](mainScript&) {
         put(18, centre);
         put(9, {6.0f, 3.6f, 2.0f});
       },
       Kind::AimedPot, 9, 1},
      {"queen waiting for cover: the coins",
       [&](mainScript& g) {
         g.ballsPottedArray[1] = 1;
         g.curQueenState = mainScript::WAIT_COVER;
         put(9, {6.0f, 3.6f, 2.0f});
       },
       Kind::AimedPot, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    computerToMove(0.0f, 2);
    c.layOut(game());
    const Shot shot = chooseShot();
    EXPECT_EQ(shot.started, c.kind);
    EXPECT_EQ(shot.target, c.target);
    if (c.kind == Kind::AimedPot) {
      EXPECT_EQ(shot.hole, c.hole);
    } else {
      EXPECT_TRUE(offCentreByOneAndAHalf(shot, c.target));
    }
  }
}

TEST_F(ShotSelection, APocketExactlyOnTheLineTurnsTowardsGrowingYawAndAlignsAtOnce) {
  computerToMove(0.0f, 0);
  // Striker, coin and pocket 2 on one line, in numbers the board holds exactly, so the
  // pocket lies on neither side.
  const Vector3 h = pocket(2);
  placeStriker(h.x - 16.0f);
  const Vector3 p = strikerPos();
  const Vector3 t(h.x - 8.0f, p.y, p.z + 0.5f * (h.z - p.z));
  put(9, t);
  const Vector3 at = game().ballsArray[9]->position();
  const Vector3 back = game().cueParentObjTransform->position() - at;
  const Vector3 onward = h - at;
  ASSERT_EQ(back.z * onward.x - back.x * onward.z, 0.0f);

  // Whatever the last aimed pot did, and with its speed still set.
  game().aisaHoleIsOnLeft = false;
  game().aiTurningSpeed = 0.2f;
  const Shot shot = chooseShot();
  EXPECT_EQ(shot.started, Kind::AimedPot);
  EXPECT_TRUE(game().aisaHoleIsOnLeft);
  ASSERT_TRUE(shot.cueStarted);
  EXPECT_EQ(shot.hole, 2);
  // One step of 0.2 degrees towards growing yaw, and the aim is final.
  EXPECT_NEAR(engine::deltaAngle(bearingTo(9), shot.yaw), 0.2f, 1e-3f);
  EXPECT_NEAR(shot.power, aimedPotPower(9, 2), kPowerTol);
}

}  // namespace
