// The aiming guide through the real scene: the predicted first contact along the aim (at a
// coin, head-on and cut, and at a side), the full line of the "TYPE 1" guide, and which of
// the guide's parts each guide type shows.

#include <gtest/gtest.h>

#include <cmath>

#include "content/board/board_layout.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/main_script.h"
#include "real_game_test.h"

namespace {

using engine::Vector3;
using game::mainScript;

// Positions come out of the physics queries, in single precision over tens of units.
constexpr float kPosTol = 2e-3f;
constexpr float kDirTol = 1e-3f;
constexpr float kAngleTol = 0.05f;

constexpr float kY = content::layout::kPieceY;
constexpr float kStrikerR = 0.69f;
constexpr float kContact = kStrikerR + content::layout::kCoinRadius;  // centre to centre
constexpr float kInnerFace = content::layout::kHalfSize;

// The unit vector on the board with this yaw (+z towards +x).
Vector3 yawDir(float yawDeg) {
  const float r = engine::degToRad(yawDeg);
  return {std::sin(r), 0.0f, std::cos(r)};
}

float yawOf(const Vector3& v) { return engine::radToDeg(std::atan2(v.x, v.z)); }

// The vertical component of cross(a, b): positive when b lies at a larger yaw than a.
float sideOf(const Vector3& a, const Vector3& b) { return engine::cross(a, b).y; }

void expectNear(const Vector3& actual, const Vector3& expected, float tol, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

class AimingGuide : public testing_support::RealGameTest {
 protected:
  void SetUp() override {
    RealGameTest::SetUp();
    game().activateBalls(false);
    game().aiPlaying = false;
    setGuide(mainScript::LONG);
  }

  void setGuide(mainScript::GUIDE_TYPE type) {
    game().guideType = type;
    game().showGuideWithType(type);
  }

  void placeCoin(int k, const Vector3& at) {
    engine::GameObject* piece = game().ballsArray[std::size_t(k)];
    piece->setActive(true);
    piece->setPosition(at);
  }

  // The striker at `striker`, the aim pivot on it turned to `yawDeg`, and one prediction.
  void aimFrom(const Vector3& striker, float yawDeg) {
    game().cueBallObj->setPosition(striker);
    game().cueParentObjTransform->setPosition(striker);
    game().cueParentObjTransform->setRotation(engine::eulerToQuat({0.0f, yawDeg, 0.0f}));
    game().updateGuide();
  }

  Vector3 strikerArrow() { return game().guideDirStrikerTrans->forward(); }
  float mainLineLength() { return game().guideMainLineTransform->localScale().z; }
};

TEST_F(AimingGuide, AHeadOnAimSendsStrikerAndCoinAlongTheLineOfCentres) {
  struct Case {
    Vector3 striker;
    float yaw;
    float distance;  // from the striker's centre to the coin's
  };
  const Case cases[] = {
      {{0.0f, kY, -9.5f}, 0.0f, 9.5f},
      {{3.0f, kY, -9.5f}, -20.0f, 8.0f},
      {{-6.0f, kY, -9.5f}, 35.0f, 12.0f},
      {{2.0f, kY, 9.5f}, 170.0f, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    game().activateBalls(false);
    const Vector3 aim = yawDir(c.yaw);
    const Vector3 coin = c.striker + aim * c.distance;
    placeCoin(0, coin);
    aimFrom(c.striker, c.yaw);

    ASSERT_NE(game().lineHit.object, nullptr);
    EXPECT_EQ(game().lineHit.object, game().ballsArray[0]);
    const Vector3 ring = coin - aim * kContact;
    expectNear(game().guideColRingPosVec, ring, kPosTol, "ring position");
    expectNear(game().guideColRingTransform->position(), ring, kPosTol, "ring object");
    expectNear(game().lastTargetVector, aim, kDirTol, "coin pushed along the aim");
    EXPECT_NEAR(game().guideTempAngle, 0.0f, kAngleTol);
    expectNear(strikerArrow(), aim, kDirTol, "striker goes straight on");
    expectNear(game().guideDirStrikerTrans->position(), ring, kPosTol, "striker arrow");
    expectNear(game().guideDirTargetTrans->forward(), aim, kDirTol, "coin arrow");
    // The coin's arrow starts where the hit point, pushed on by the striker's radius, lies.
    expectNear(game().guideDirTargetTrans->position(), coin + aim * (kStrikerR - 0.5f), kPosTol,
               "coin arrow position");
    // Head-on, the reflection turns the aim straight back.
    expectNear(game().guideReflectDirVec, -aim, kDirTol, "reflection");
    EXPECT_NEAR(mainLineLength(), c.distance - kContact - 0.54f, kPosTol);
    EXPECT_TRUE(game().guideDirTargetMesh->activeSelf());
  }
}

TEST_F(AimingGuide, ACutTurnsTheStrikerArrowAwayFromTheCoinByUpTo90Degrees) {
  struct Case {
    float cut;   // degrees; positive: the coin lies at a larger yaw than the aim
    float turn;  // how far the striker arrow turns off the line of centres
  };
  const Case cases[] = {{30.0f, 54.0f}, {-30.0f, 54.0f}, {10.0f, 18.0f}, {-45.0f, 81.0f},
                        {55.0f, 90.0f}, {-60.0f, 90.0f}, {75.0f, 90.0f}};
  const Vector3 striker(2.0f, kY, -9.5f);
  const float yaw = 15.0f;
  const Vector3 aim = yawDir(yaw);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    game().activateBalls(false);
    // The coin's centre passes the aim line at the offset that gives this cut angle.
    const float cutRad = engine::degToRad(c.cut);
    const Vector3 offset = yawDir(yaw + 90.0f) * (kContact * std::sin(cutRad));
    const Vector3 coin = striker + aim * 10.0f + offset;
    placeCoin(5, coin);
    aimFrom(striker, yaw);

    ASSERT_EQ(game().lineHit.object, game().ballsArray[5]);
    const Vector3 lineOfCentres = yawDir(yaw + c.cut);
    expectNear(game().lastTargetVector, lineOfCentres, kDirTol, "coin direction");
    expectNear(game().guideColRingPosVec, coin - lineOfCentres * kContact, kPosTol, "ring");
    EXPECT_NEAR(game().guideTempAngle, std::abs(c.cut), kAngleTol);

    const Vector3 arrow = strikerArrow();
    EXPECT_NEAR(engine::angleBetween(arrow, lineOfCentres), c.turn, kAngleTol);
    // The arrow turns off the line of centres towards the aim's side, away from the coin,
    // as a striker does when it glances off a coin.
    EXPECT_EQ(sideOf(lineOfCentres, arrow) > 0.0f, sideOf(lineOfCentres, aim) > 0.0f);
    EXPECT_NEAR(yawOf(arrow), yaw + c.cut + (c.cut > 0.0f ? -c.turn : c.turn), kAngleTol);
    // The arrow stays flat on the board.
    EXPECT_NEAR(arrow.y, 0.0f, kDirTol);
  }
}

TEST_F(AimingGuide, TheStrikerGlancesOffACoinToTheSideItsArrowShows) {
  // The physics itself, with no scripted contact: a striker rolled along the aim at a coin
  // cut to either side leaves the contact on the arrow's side of the line of centres.
  const Vector3 striker(0.0f, kY, -9.5f);
  for (const float cut : {25.0f, -25.0f}) {
    SCOPED_TRACE(cut);
    game().activateBalls(false);
    const Vector3 coin = striker + yawDir(0.0f) * 6.0f +
                         yawDir(90.0f) * (kContact * std::sin(engine::degToRad(cut)));
    placeCoin(2, coin);
    aimFrom(striker, 0.0f);
    const Vector3 lineOfCentres = game().lastTargetVector;
    const Vector3 arrow = strikerArrow();

    engine::Rigidbody* body = game().cueBallRigidbody;
    engine::Rigidbody* coinBody = game().ballsRigidbodyArray[2];
    coinBody->setVelocity({0.0f, 0.0f, 0.0f});
    body->setKinematic(false);
    body->setFreezePositionY(true);
    // Solid, as the strike makes it.
    game().cueBallCollider->setTrigger(false);
    body->setVelocity(yawDir(0.0f) * 15.0f);
    int frame = 0;
    while (frame < 60 && engine::length(coinBody->velocity()) == 0.0f) {
      frames(1);
      ++frame;
    }
    ASSERT_LT(frame, 60) << "the striker never met the coin";
    const Vector3 pushed = engine::normalise(coinBody->velocity());
    const Vector3 leaving = engine::normalise(body->velocity());
    EXPECT_GT(engine::dot(pushed, lineOfCentres), 0.99f);
    EXPECT_EQ(sideOf(lineOfCentres, leaving) > 0.0f, sideOf(lineOfCentres, arrow) > 0.0f);
    EXPECT_GT(engine::dot(leaving, arrow), 0.5f);
    body->setVelocity({0.0f, 0.0f, 0.0f});
  }
}

TEST_F(AimingGuide, ACutOf50DegreesOrMoreSendsTheStrikerOffAtRightAngles) {
  const Vector3 striker(0.0f, kY, -9.5f);
  for (const float cut : {50.0f, 65.0f, 85.0f, -50.0f, -80.0f}) {
    SCOPED_TRACE(cut);
    game().activateBalls(false);
    const Vector3 coin = striker + yawDir(0.0f) * 8.0f +
                         yawDir(90.0f) * (kContact * std::sin(engine::degToRad(cut)));
    placeCoin(9, coin);
    aimFrom(striker, 0.0f);
    ASSERT_EQ(game().lineHit.object, game().ballsArray[9]);
    EXPECT_NEAR(engine::angleBetween(strikerArrow(), game().lastTargetVector), 90.0f, kAngleTol);
  }
}

TEST_F(AimingGuide, AnAimAtASideMirrorsTheStrikerAndHidesTheCoinArrow) {
  struct Case {
    float yaw;
    Vector3 normal;  // of the side met, towards the board's centre
  };
  const Vector3 striker(0.0f, kY, -9.5f);
  const Case cases[] = {
      {60.0f, {-1, 0, 0}}, {-60.0f, {1, 0, 0}}, {0.0f, {0, 0, -1}}, {180.0f, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    const Vector3 aim = yawDir(c.yaw);
    // The striker's centre stops a radius short of the side's face.
    const float face = kInnerFace - kStrikerR;
    const float distance = c.normal.x != 0.0f  ? (face - std::abs(striker.x)) / std::abs(aim.x)
                           : c.normal.z < 0.0f ? (face - striker.z) / aim.z
                                               : (face + striker.z) / -aim.z;
    const Vector3 ring = striker + aim * distance;
    game().guideDirTargetMesh->setActive(true);
    aimFrom(striker, c.yaw);

    ASSERT_NE(game().lineHit.object, nullptr);
    EXPECT_TRUE(game().lineHit.object->compareTag("colSideTag"));
    expectNear(game().lineHit.normal, c.normal, kDirTol, "side normal");
    expectNear(game().guideColRingPosVec, ring, kPosTol, "ring touching the side");
    // The striker's edge touches the face.
    EXPECT_NEAR(engine::dot(ring - c.normal * kStrikerR, -c.normal), kInnerFace, kPosTol);
    const Vector3 mirrored = aim - c.normal * (2.0f * engine::dot(aim, c.normal));
    expectNear(game().guideReflectDirVec, mirrored, kDirTol, "reflection");
    expectNear(strikerArrow(), mirrored, kDirTol, "striker arrow");
    expectNear(game().lastTargetVector, -c.normal, kDirTol, "pushed into the side");
    EXPECT_FALSE(game().guideDirTargetMesh->activeSelf());
    EXPECT_NEAR(mainLineLength(), distance - 0.54f, kPosTol);
  }
}

TEST_F(AimingGuide, TheMainLineStartsAtTheStrikerAndTurnsWithTheAimOnly) {
  const Vector3 striker(-3.0f, kY, -9.5f);
  const float lineY = game().guideMainLineTransform->position().y;
  game().cueBallObj->setPosition(striker);
  // A pitched pivot: the line keeps lying on the board.
  game().cueParentObjTransform->setPosition(striker);
  game().cueParentObjTransform->setRotation(engine::eulerToQuat({8.0f, 25.0f, 0.0f}));
  game().updateGuide();
  const engine::GameObject& line = *game().guideMainLineTransform;
  expectNear(line.position(), {striker.x, lineY, striker.z}, kPosTol, "line start");
  expectNear(line.forward(), yawDir(25.0f), kDirTol, "line direction");
}

TEST_F(AimingGuide, TheFullLineRunsThroughCoinsUpToTheSide) {
  setGuide(mainScript::MED);
  const Vector3 striker(0.0f, kY, -9.5f);
  struct Case {
    float yaw;
    float length;
  };
  const Case cases[] = {
      {0.0f, kInnerFace - striker.z},
      {60.0f, kInnerFace / std::sin(engine::degToRad(60.0f))},
      {-20.0f, (kInnerFace - striker.z) / std::cos(engine::degToRad(20.0f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    game().activateBalls(false);
    // A coin on the way, which the main line stops at.
    placeCoin(18, striker + yawDir(c.yaw) * 6.0f);
    aimFrom(striker, c.yaw);
    const engine::GameObject& full = *game().guideFullLineTransform;
    EXPECT_NEAR(full.localScale().z, c.length, kPosTol);
    expectNear(full.position(), game().guideMainLineTransform->position(), kPosTol, "start");
    expectNear(full.forward(), yawDir(c.yaw), kDirTol, "direction");
    EXPECT_NEAR(mainLineLength(), 6.0f - kContact - 0.54f, kPosTol);
    // The coin is predicted as ever; only the full line is shown.
    expectNear(game().lastTargetVector, yawDir(c.yaw), kDirTol, "coin direction");
    EXPECT_TRUE(full.activeSelf());
    EXPECT_FALSE(game().guideMainLineRenderer->enabled());
    EXPECT_FALSE(game().guideColRingRenderer->enabled());
    EXPECT_FALSE(game().guideDirStrikerMesh->activeSelf());
    EXPECT_FALSE(game().guideDirTargetMesh->activeSelf());
  }
}

TEST_F(AimingGuide, OnlyTheMediumGuidePlacesTheFullLine) {
  const Vector3 striker(0.0f, kY, -9.5f);
  for (const mainScript::GUIDE_TYPE type : {mainScript::NO, mainScript::FULL, mainScript::LONG}) {
    SCOPED_TRACE(int(type));
    setGuide(type);
    const Vector3 before = game().guideFullLineTransform->localScale();
    aimFrom(striker, 60.0f);
    expectNear(game().guideFullLineTransform->localScale(), before, 0.0f, "full line length");
  }
}

TEST_F(AimingGuide, NothingMetKeepsThePreviousPrediction) {
  placeCoin(0, {0.0f, kY, 0.0f});
  aimFrom({0.0f, kY, -9.5f}, 0.0f);
  const Vector3 ring = game().guideColRingPosVec;
  const Vector3 target = game().lastTargetVector;
  const Vector3 reflect = game().guideReflectDirVec;
  const Vector3 arrow = strikerArrow();
  const float length = mainLineLength();

  // Off the board, aiming away from it: the cast meets nothing.
  const Vector3 away(0.0f, kY, -40.0f);
  aimFrom(away, 180.0f);
  expectNear(game().guideColRingPosVec, ring, 0.0f, "ring");
  expectNear(game().guideColRingTransform->position(), ring, 0.0f, "ring object");
  expectNear(game().lastTargetVector, target, 0.0f, "coin direction");
  expectNear(game().guideReflectDirVec, reflect, 0.0f, "reflection");
  expectNear(strikerArrow(), arrow, 0.0f, "striker arrow");
  EXPECT_EQ(mainLineLength(), length);
  EXPECT_EQ(game().guideTempAngle, 0.0f);
  EXPECT_TRUE(game().guideDirTargetMesh->activeSelf());
  // The main line itself still follows the striker and the aim.
  expectNear(game().guideMainLineTransform->forward(), yawDir(180.0f), kDirTol, "line");
  EXPECT_NEAR(game().guideMainLineTransform->position().z, away.z, kPosTol);
}

TEST_F(AimingGuide, TheCoinArrowIsShownOnlyForAHumanWithTheLongGuide) {
  struct Case {
    mainScript::GUIDE_TYPE type;
    bool aiPlaying;
    bool shown;
  };
  const Case cases[] = {{mainScript::LONG, false, true},
                        {mainScript::LONG, true, false},
                        {mainScript::FULL, false, false},
                        {mainScript::MED, false, false},
                        {mainScript::NO, false, false}};
  const Vector3 striker(0.0f, kY, -9.5f);
  placeCoin(0, {0.0f, kY, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    setGuide(c.type);
    game().aiPlaying = c.aiPlaying;
    // Hidden, as during the computer's placement; only a human's long guide shows it.
    game().guideDirTargetMesh->setActive(false);
    aimFrom(striker, 0.0f);
    EXPECT_EQ(game().guideDirTargetMesh->activeSelf(), c.shown);
    // The prediction is made all the same.
    expectNear(game().lastTargetVector, {0, 0, 1}, kDirTol, "coin direction");
  }
}

TEST_F(AimingGuide, TheComputerNeverSwitchesTheCoinArrowOnButASideHidesIt) {
  game().aiPlaying = true;
  const Vector3 striker(0.0f, kY, -9.5f);
  placeCoin(0, {0.0f, kY, 0.0f});
  game().guideDirTargetMesh->setActive(false);
  for (int frame = 0; frame < 3; ++frame) aimFrom(striker, 0.0f);
  EXPECT_FALSE(game().guideDirTargetMesh->activeSelf());

  game().guideDirTargetMesh->setActive(true);
  aimFrom(striker, 60.0f);
  EXPECT_FALSE(game().guideDirTargetMesh->activeSelf());
}

TEST_F(AimingGuide, WithNoGuideASideLeavesTheCoinArrowAlone) {
  setGuide(mainScript::NO);
  game().guideDirTargetMesh->setActive(true);
  aimFrom({0.0f, kY, -9.5f}, 60.0f);
  EXPECT_TRUE(game().guideDirTargetMesh->activeSelf());
  // The prediction is still made.
  expectNear(game().lastTargetVector, {1, 0, 0}, kDirTol, "pushed into the side");
}

TEST_F(AimingGuide, EachTypeShowsItsParts) {
  struct Case {
    mainScript::GUIDE_TYPE type;
    bool lineAndRing, strikerArrow, coinArrow, fullLine;
  };
  const Case cases[] = {{mainScript::LONG, true, true, true, false},
                        {mainScript::FULL, true, false, false, false},
                        {mainScript::MED, false, false, false, true},
                        {mainScript::NO, false, false, false, false},
                        {mainScript::LONG, true, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    game().showGuideWithType(c.type);
    EXPECT_EQ(game().guideMainLineRenderer->enabled(), c.lineAndRing);
    EXPECT_EQ(game().guideColRingRenderer->enabled(), c.lineAndRing);
    EXPECT_EQ(game().guideDirStrikerMesh->activeSelf(), c.strikerArrow);
    EXPECT_EQ(game().guideDirTargetMesh->activeSelf(), c.coinArrow);
    EXPECT_EQ(game().guideFullLineTransform->activeSelf(), c.fullLine);
  }
  EXPECT_FLOAT_EQ(game().guideDirStrikerScalerTrans->localScale().z, 1.6f);
  EXPECT_FLOAT_EQ(game().guideDirTargetScalerTrans->localScale().z, 4.0f);
}

TEST_F(AimingGuide, SwitchingFromLongToFullHidesTheArrowsButKeepsLineAndRing) {
  placeCoin(0, {0.0f, kY, 0.0f});
  aimFrom({0.0f, kY, -9.5f}, 3.0f);
  ASSERT_TRUE(game().guideDirTargetMesh->activeSelf());
  setGuide(mainScript::FULL);
  aimFrom({0.0f, kY, -9.5f}, 3.0f);
  EXPECT_TRUE(game().guideMainLineRenderer->enabled());
  EXPECT_TRUE(game().guideColRingRenderer->enabled());
  EXPECT_FALSE(game().guideDirStrikerMesh->activeSelf());
  EXPECT_FALSE(game().guideDirTargetMesh->activeSelf());
}

}  // namespace
