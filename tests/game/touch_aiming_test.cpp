// Aiming by touch on the real board: how far a swipe turns the aim, the view pitch and
// the zoom with their limits, the flick, the rack turning before the first strike, and
// the touches that belong to the UI.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aiming_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::mainScript;

class TouchAiming : public testing_support::AimingTest {
 protected:
  // A 1080-pixel-wide screen: screenMul is 2.25.
  [[nodiscard]] engine::EngineSettings engineSettings() const override {
    engine::EngineSettings settings;
    settings.screenWidth = 1080;
    settings.screenHeight = 608;
    return settings;
  }
  void startPractice() { startMatch(mainScript::PRACTICE, mainScript::SOLO); }
  float aimTarget() { return game().inputToRotTarget.x; }
  float pivotYaw() { return game().cueParentObjTransform->eulerAngles().y; }
  float rackYaw() { return game().ballsParentTrans->eulerAngles().y; }

  // The centre of the top strip of the power meter's slate, in window pixels (bottom-left).
  Vector2 onPowerMeter() {
    auto* rect = engine_->scene()
                     .get("Canvas/InGame/PowerMeters/Parent/SetPower")
                     .getComponent<engine::RectTransform>();
    const engine::ScreenRect r = rect->screenRect();
    return {r.x + r.width * 0.5f, float(engine_->screenHeight()) - (r.y + 15.0f)};
  }
};

TEST_F(TouchAiming, ASwipeTurnsTheAimByItsSpeedWeightedLength) {
  startPractice();
  ASSERT_FLOAT_EQ(game().screenMul, 2.25f);
  struct Case {
    const char* what;
    Vector2 perFrame;  // pixels per 1/60 s frame
    int moves;
    float sensitivity;
    float turn;  // degrees
  };
  const Case cases[] = {
      // 10 px at 600 px/s: 5 x 10 / 2.25 / 22.
      {"10 px in one frame", {10, 0}, 1, 1.0f, 1.010101f},
      {"the same to the left", {-10, 0}, 1, 1.0f, -1.010101f},
      {"the same at sensitivity 1.08", {10, 0}, 1, 1.08f, 1.090909f},
      // 120 px/s is speed 1: five frames of 2 px turn a fifth as far as one fast frame.
      {"10 px over five frames", {2, 0}, 5, 1.0f, 0.202020f},
      // 12000 px/s is clamped to 1000; the frame's turn then to 11 degrees.
      {"200 px in one frame", {200, 0}, 1, 1.0f, 11.0f},
      {"200 px at sensitivity 0.9", {200, 0}, 1, 0.9f, 9.9f},
  };
  for (const Case& c : cases) {
    game().sensitivityValue = c.sensitivity;
    const float before = aimTarget();
    float largest = 0.0f;
    press(boardSpot());
    for (int i = 0; i < c.moves; ++i) {
      moveBy(c.perFrame);
      largest = std::max(largest, std::fabs(game().inputValues.x));
    }
    hold();
    release();
    EXPECT_NEAR(aimTarget() - before, c.turn, 1e-4f) << c.what;
    EXPECT_LE(largest, 11.0f * c.sensitivity + 1e-5f) << c.what;
    // The pivot follows the target within a fraction of a second.
    hold(30);
    EXPECT_NEAR(engine::deltaAngle(pivotYaw(), aimTarget()), 0.0f, 0.01f) << c.what;
    EXPECT_NEAR(game().cueRotValueX, game().inputToRotValue.x, 1e-5f) << c.what;
  }
}

TEST_F(TouchAiming, ASwipeToTheRightTurnsTheAimToTheRight) {
  startPractice();
  // The striker in the middle of the baseline, so the board centre lies straight ahead.
  game().cueBallObj->setPosition(game().CUEBALL_START_POS);
  game().cueParentObjTransform->setPosition(game().CUEBALL_START_POS);
  hold(60);
  ASSERT_NEAR(engine::deltaAngle(pivotYaw(), 0.0f), 0.0f, 1e-3f);
  ASSERT_NEAR(onScreen({0.0f, 3.6f, 0.0f}).x, onScreen(game().CUEBALL_START_POS).x, 1.0f);
  swipe(boardSpot(), {40, 0}, 3);
  hold(30);
  // Player 1 looks along +z; +x is on the right of the screen.
  EXPECT_GT(game().cueParentObjTransform->forward().x, 0.3f);
  // The view turns with the aim: the aim still runs straight up the screen, and the board
  // centre, which lay straight ahead, is now on its left.
  const Vector2 striker = onScreen(game().cueBallObj->position());
  const Vector2 ahead =
      onScreen(game().cueBallObj->position() + game().cueParentObjTransform->forward() * 5.0f);
  EXPECT_NEAR(ahead.x, striker.x, 2.0f);
  EXPECT_LT(onScreen({0.0f, 3.6f, 0.0f}).x, striker.x - 20.0f);
}

TEST_F(TouchAiming, AMostlyVerticalSwipeTiltsTheViewADiagonalOneOnlyTurns) {
  startPractice();
  struct Case {
    const char* what;
    Vector2 perFrame;
    bool tilts;
  };
  const Case cases[] = {
      {"straight up", {0, 10}, true},
      {"up, a little sideways", {2, 10}, true},
      {"diagonal", {10, 10}, false},
      {"straight down", {0, -10}, true},
  };
  for (const Case& c : cases) {
    const float pitch = game().inputToRotValue.y;
    const float aim = aimTarget();
    press(boardSpot());
    moveBy(c.perFrame);
    const Vector2 input = game().inputValues;
    hold();
    release();
    if (c.tilts) {
      // Swiping up lowers the pitch.
      EXPECT_NEAR(game().inputToRotValue.y, pitch - input.y, 1e-4f) << c.what;
      EXPECT_GT(std::fabs(input.y), 0.5f) << c.what;
    } else {
      EXPECT_FLOAT_EQ(game().inputToRotValue.y, pitch) << c.what;
    }
    EXPECT_NEAR(aimTarget() - aim, input.x, 1e-5f) << c.what;
  }
}

TEST_F(TouchAiming, TheViewPitchStaysBetween35And70) {
  startPractice();
  for (const float direction : {1.0f, -1.0f}) {
    for (int i = 0; i < 12; ++i) swipe(boardSpot(), {0, 200 * direction});
    const float limit = direction > 0 ? mainScript::CAMERA_Y_MIN : mainScript::CAMERA_Y_MAX;
    EXPECT_FLOAT_EQ(game().inputToRotValue.y, limit);
    hold(120);
    EXPECT_NEAR(game().camParentRotValueY, limit, 0.01f);
    // The in-game rig carries the smoothed pitch.
    EXPECT_NEAR(game().camParentObjInGameTransform->eulerAngles().x, limit, 0.05f);
  }
}

TEST_F(TouchAiming, PinchingZoomsWithin10And35) {
  startPractice();
  ASSERT_FLOAT_EQ(game().camDistance, 15.0f);
  // Each finger moves 10 px outwards: the fingers are 20 px further apart, which brings the
  // camera 20 / (1080 / 480) / 22 x 5 closer.
  const Vector2 a(440, 360);
  const Vector2 b(640, 360);
  const auto pinch = [&](float outwards) {
    press(a, kFinger);
    press(b, kSecondFinger);
    frame([&](engine::Input& in) {
      at_[kFinger].x -= outwards;
      at_[kSecondFinger].x += outwards;
      (void)in.touchMove(kFinger, at_[kFinger]);
      (void)in.touchMove(kSecondFinger, at_[kSecondFinger]);
    });
    release(kSecondFinger);
    release(kFinger);
  };
  pinch(10.0f);
  EXPECT_NEAR(game().camDistance, 15.0f - 20.0f / 2.25f / 22.0f * 5.0f, 1e-4f);
  // Two fingers do not aim.
  EXPECT_FLOAT_EQ(aimTarget(), 0.0f);
  for (int i = 0; i < 10; ++i) pinch(60.0f);
  EXPECT_FLOAT_EQ(game().camDistance, mainScript::CAMERA_DISTANCE_MIN);
  for (int i = 0; i < 20; ++i) pinch(-60.0f);
  EXPECT_FLOAT_EQ(game().camDistance, mainScript::CAMERA_DISTANCE_MAX);

  // While the striker is being placed, the pinch leaves the zoom alone.
  game().bBallInHand = true;
  pinch(60.0f);
  game().bBallInHand = false;
  EXPECT_FLOAT_EQ(game().camDistance, mainScript::CAMERA_DISTANCE_MAX);
}

TEST_F(TouchAiming, BeforeTheTossSwipesNeitherTurnNorTiltNorZoom) {
  game().setGameMode(mainScript::PRACTICE);
  game().setModeType(mainScript::SOLO);
  game().startNewGame();
  frames(30);
  ASSERT_FALSE(game().tossDone);
  const float pitch = game().inputToRotValue.y;
  const float aim = aimTarget();
  swipe({540, 300}, {40, 0}, 3);
  swipe({540, 300}, {0, 40}, 3);
  press({400, 300}, kFinger);
  press({600, 300}, kSecondFinger);
  frame([&](engine::Input& in) {
    (void)in.touchMove(kFinger, {300, 300});
    (void)in.touchMove(kSecondFinger, {700, 300});
  });
  release(kSecondFinger);
  release(kFinger);
  EXPECT_FLOAT_EQ(aimTarget(), aim);
  EXPECT_FLOAT_EQ(game().inputToRotValue.y, pitch);
  EXPECT_FLOAT_EQ(game().camDistance, 15.0f);
}

TEST_F(TouchAiming, AFlickKeepsTheAimTurningAndEasesOut) {
  startPractice();
  struct Case {
    float released;  // the frame's input at the release
    bool eases;
  };
  for (const Case c : {Case{0.5f, false}, Case{0.6f, true}, Case{-0.6f, true}}) {
    press(boardSpot());
    moveBy({4, 0});
    game().inputValues.x = c.released;
    const float before = aimTarget();
    release();
    if (!c.eases) {
      EXPECT_FALSE(game().camEasingActive) << c.released;
      EXPECT_FLOAT_EQ(game().inputValues.x, 0.0f) << c.released;
      hold(10);
      EXPECT_FLOAT_EQ(aimTarget(), before) << c.released;
      continue;
    }
    // The release frame already slows it once; then 0.951 a frame.
    EXPECT_TRUE(game().camEasingActive) << c.released;
    EXPECT_NEAR(game().inputValues.x, c.released * 0.951f, 1e-6f);
    hold(10);
    EXPECT_NEAR(game().inputValues.x, c.released * std::pow(0.951f, 11.0f), 1e-5f);
    // Below 1e-4 after 174 frames of slowing.
    hold(160);
    EXPECT_TRUE(game().camEasingActive);
    hold(5);
    EXPECT_FALSE(game().camEasingActive);
    EXPECT_FLOAT_EQ(game().inputValues.x, 0.0f);
    // The whole flick: 0.6 x 0.951 / (1 - 0.951) degrees, less the tail cut at 1e-4.
    EXPECT_NEAR(aimTarget() - before, c.released * 0.951f / 0.049f, 0.01f) << c.released;
  }
}

TEST_F(TouchAiming, PickingTheStrikerUpStopsAFlick) {
  startPractice();
  press(boardSpot());
  moveBy({4, 0});
  game().inputValues.x = 3.0f;
  release();
  ASSERT_TRUE(game().camEasingActive);
  game().bBallInHand = true;
  hold();
  EXPECT_FALSE(game().camEasingActive);
  EXPECT_FLOAT_EQ(game().inputValues.x, 0.0f);
  game().bBallInHand = false;
  const float aim = aimTarget();
  hold(10);
  EXPECT_FLOAT_EQ(aimTarget(), aim);
}

TEST_F(TouchAiming, SwipesWhileAPowerControlIsHeldDoNotAim) {
  startPractice();
  press(boardSpot());
  game().camCanRotate = false;
  moveBy({20, 0});
  EXPECT_FLOAT_EQ(game().inputValues.x, 0.0f);
  hold();
  release();
  EXPECT_FLOAT_EQ(aimTarget(), 0.0f);

  // The drag scheme: a press that opened a drag on the cue closes aim turning; one that
  // did not leaves it open.
  game().controlMode[0] = mainScript::DRAG_CUE;
  game().camCanRotate = true;
  for (const bool dragOpen : {true, false}) {
    game().controlDragDone = !dragOpen;
    const float before = aimTarget();
    press(boardSpot());
    game().controlDragDone = !dragOpen;
    moveBy({20, 0});
    hold();
    release();
    if (dragOpen) {
      EXPECT_FLOAT_EQ(aimTarget(), before);
    } else {
      EXPECT_GT(aimTarget(), before + 0.5f);
    }
  }
}

TEST_F(TouchAiming, TouchesThatBeginOverTheUiDoNotAim) {
  startPractice();
  frames(90);  // the meter slides in
  const Vector2 meter = onPowerMeter();
  ASSERT_TRUE(engine_->eventSystem()->isPointerOverUi(meter));
  const float pitch = game().inputToRotValue.y;
  // A swipe from the meter out over the board turns nothing.
  swipe(meter, {-40, 10}, 4);
  hold(20);
  EXPECT_FLOAT_EQ(aimTarget(), 0.0f);
  EXPECT_FLOAT_EQ(game().inputToRotValue.y, pitch);
  // Nor does a pinch with one finger on it.
  press(meter, kFinger);
  press(boardSpot(), kSecondFinger);
  frame([&](engine::Input& in) {
    (void)in.touchMove(kFinger, at_[kFinger] + Vector2(-80, 0));
    (void)in.touchMove(kSecondFinger, at_[kSecondFinger] + Vector2(80, 0));
  });
  release(kSecondFinger);
  release(kFinger);
  EXPECT_FLOAT_EQ(game().camDistance, 15.0f);
  // The same finger on the board afterwards aims, even when it ends over the meter.
  press(boardSpot());
  moveBy(meter - boardSpot());
  hold();
  release();
  EXPECT_GT(aimTarget(), 1.0f);
}

TEST_F(TouchAiming, TheRackTurnsBeforeTheFirstStrikeOnly) {
  startPractice();
  const Vector2 rack = onScreen({0.0f, 3.6f, 0.0f});
  ASSERT_FALSE(engine_->eventSystem()->isPointerOverUi(rack));
  const Vector3 queen = game().ballsArray[18]->position();
  const Vector3 coin = game().ballsArray[3]->position();

  press(rack);
  EXPECT_TRUE(game().bRotatingRack);
  float turned = 0.0f;
  for (int i = 0; i < 3; ++i) {
    moveBy({12, 0});
    turned += game().inputValues.x + game().inputValues.y;
  }
  // Let go while still moving, as a flick would.
  release();
  EXPECT_FALSE(game().bRotatingRack);
  ASSERT_GT(turned, 3.0f);
  EXPECT_NEAR(engine::deltaAngle(0.0f, rackYaw()), turned, 1e-3f);
  // The rack turned about its centre: the queen stays, a coin goes round it.
  EXPECT_NEAR(engine::distance(game().ballsArray[18]->position(), queen), 0.0f, 1e-3f);
  const Vector3 moved = game().ballsArray[3]->position();
  EXPECT_NEAR(engine::length(moved - queen), engine::length(coin - queen), 1e-3f);
  EXPECT_GT(engine::distance(moved, coin), 0.05f);
  // The rack swipe neither aimed nor left a flick behind.
  hold(30);
  EXPECT_FLOAT_EQ(aimTarget(), 0.0f);
  EXPECT_FALSE(game().camEasingActive);

  // After the first strike the same swipe aims instead.
  game().hitTheBall(0.0f);
  hold(5);
  ASSERT_TRUE(mainScript::ballIsStanding);
  const float rackAfter = rackYaw();
  swipe(rack, {12, 0}, 3);
  EXPECT_FLOAT_EQ(rackYaw(), rackAfter);
  EXPECT_GT(aimTarget(), 3.0f);
}

TEST_F(TouchAiming, TheRackNeverTurnsInAChallenge) {
  startMatch(mainScript::CHALLENGES, mainScript::SOLO);
  ASSERT_EQ(game().strikeCount, 0);
  const float before = rackYaw();
  swipe(onScreen({0.0f, 3.6f, 0.0f}), {12, 0}, 3);
  EXPECT_FALSE(game().bRotatingRack);
  EXPECT_FLOAT_EQ(rackYaw(), before);
  EXPECT_GT(aimTarget(), 3.0f);
}

TEST_F(TouchAiming, TheCueRisesOverWhatLiesBehindTheStrikerAndIsPulledByThePower) {
  startPractice();
  // A coin centred 1.5 behind the striker: the cast of radius 0.11 meets its near side
  // 1.0 behind the pivot, and the cue aims 0.44 above that point.
  const Vector3 striker = game().cueBallObj->position();
  engine::GameObject* coin = game().ballsArray[0];
  coin->setPosition(striker - game().cueParentObjTransform->forward() * 1.5f);
  game().ballsRigidbodyArray[0]->setVelocity(Vector3(0.0f));
  hold(60);
  const float expected = std::atan(0.44f / 1.0f) * 57.29578f;
  EXPECT_NEAR(game().cueRotTargetY, expected, 0.05f);
  EXPECT_NEAR(game().cueRotValueY, expected, 0.05f);
  const float pitch = game().cueObjectTransform->localEulerAngles().x;
  EXPECT_NEAR(pitch, expected, 0.05f);
  // A positive pitch lifts the cue's far end, which lies behind the striker.
  EXPECT_GT(game().cueObjectTransform->forward().y, -1.0f);
  EXPECT_LT(game().cueObjectTransform->forward().y, -0.3f);

  for (const float power : {0.0f, 0.5f, 1.0f}) {
    game().cueDistance = power;
    hold();
    EXPECT_NEAR(game().cueGroupTransform->localPosition().z, -(0.6f + power * 3.5f), 1e-5f);
  }
}

TEST_F(TouchAiming, TheComputersTurnLeavesThePivotToTheComputer) {
  startPractice();
  game().aiPlaying = true;
  game().cueParentObjTransform->setEulerAngles({0.0f, 33.0f, 0.0f});
  swipe(boardSpot(), {40, 0}, 2);
  hold(10);
  EXPECT_NEAR(pivotYaw(), 33.0f, 1e-3f);
  game().aiPlaying = false;
}

TEST_F(TouchAiming, TheRigsTurnWithTheAimAndTheFreeViewSlides) {
  startPractice();
  struct Case {
    float yaw;
    float freeViewZ;  // (pingPong(yaw, 180) - 90) / 4.5
  };
  for (const Case c :
       {Case{0, -20}, Case{45, -10}, Case{180, 20}, Case{270, 0}, Case{-90, 0}, Case{405, -10}}) {
    game().inputToRotTarget.x = c.yaw;
    game().inputToRotValue.x = c.yaw;
    hold(40);
    const Vector3 rig = game().camParentObjInGameTransform->eulerAngles();
    EXPECT_NEAR(engine::deltaAngle(rig.y, c.yaw), 0.0f, 1e-3f) << c.yaw;
    EXPECT_NEAR(rig.x, game().camParentRotValueY, 1e-3f) << c.yaw;
    const Vector3 free = game().cameraFreeViewParentObjTransform->eulerAngles();
    EXPECT_NEAR(engine::deltaAngle(free.y, c.yaw), 0.0f, 1e-3f) << c.yaw;
    EXPECT_NEAR(game().cameraFreeViewParentObjTransform->position().z, c.freeViewZ, 1e-4f) << c.yaw;
  }
}

}  // namespace
