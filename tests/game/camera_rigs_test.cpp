// The camera rigs on the real scene: where the in-game camera sits, whom its rig follows,
// the menu drift, the rig switch with its projection blend, and the easing of the striker
// model, its lift and the cue holder.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "aiming_fixture.h"
#include "engine/physics/rigidbody.h"
#include "support/allocation_counter.h"

namespace {

using engine::Matrix4;
using engine::Vector3;
using game::mainScript;

class CameraRigs : public testing_support::AimingTest {
 protected:
  void startPractice() { startMatch(mainScript::PRACTICE, mainScript::SOLO); }
  engine::GameObject& cameraObject() { return *game().cameraObjTransform; }
  Vector3 rigPosition() { return game().camParentObjInGameTransform->position(); }
  // The local angle in -180 .. 180, to compare with 0 either side of the wrap.
  static float signedAngle(float angle) { return engine::deltaAngle(0.0f, angle); }

  static void expectMatrixNear(const Matrix4& a, const Matrix4& b, float tolerance,
                               const char* what) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], tolerance) << what << " " << c << r;
  }
};

TEST_F(CameraRigs, TheInGameCameraSitsBehindItsRigByPitchAndZoom) {
  startPractice();
  struct Case {
    float pitch;
    float zoom;
    float localZ;  // -(pitch / 3.4 + zoom)
  };
  for (const Case c : {Case{50, 15, -29.7059f}, Case{70, 35, -55.5882f}, Case{35, 10, -20.2941f}}) {
    game().inputToRotValue.y = c.pitch;
    game().camDistance = c.zoom;
    hold(240);
    const Vector3 local = cameraObject().localPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-3f) << c.pitch;
    EXPECT_NEAR(local.y, 3.5f, 1e-3f) << c.pitch;
    EXPECT_NEAR(local.z, c.localZ, 0.01f) << c.pitch;
    // The camera looks the way its rig does.
    EXPECT_GT(engine::dot(cameraObject().forward(), game().camParentObjInGameTransform->forward()),
              0.99999f)
        << c.pitch;
  }
}

TEST_F(CameraRigs, DuringAShotTheRigStaysOnTheLaunchSpotThenGlidesToTheStriker) {
  startPractice();
  // Aimed along the free right-hand side of the board.
  const Vector3 start = game().cueBallObj->position();
  ASSERT_LT(engine::distance(rigPosition(), start), 0.01f);
  game().hitTheBall(0.6f);
  float farthest = 0.0f;
  for (int i = 0; i < 900 && !mainScript::ballIsStanding; ++i) {
    hold();
    farthest = std::max(farthest, engine::distance(game().cueBallObj->position(), start));
    if (mainScript::ballIsStanding) break;
    ASSERT_LT(engine::distance(rigPosition(), game().cueBallPosOnHit), 0.01f) << "frame " << i;
  }
  ASSERT_TRUE(mainScript::ballIsStanding);
  EXPECT_GT(farthest, 5.0f);

  // At rest it follows the striker wherever it is put.
  const Vector3 spot(-5.0f, 3.6f, -9.5f);
  game().cueBallObj->setPosition(spot);
  hold(120);
  EXPECT_LT(engine::distance(rigPosition(), spot), 0.01f);

  // A striker that fell into a pocket leaves the view on the launch spot.
  game().cueBallPosOnHit = Vector3(5.0f, 3.6f, -9.5f);
  game().cueBallPotted = true;
  hold(120);
  EXPECT_LT(engine::distance(rigPosition(), game().cueBallPosOnHit), 0.01f);
  game().cueBallPotted = false;
}

TEST_F(CameraRigs, TheComputersTurnIsWatchedFromPlayerOnesBaseline) {
  startPractice();
  game().aiPlaying = true;
  game().cueBallObj->setPosition({3.0f, 3.6f, 9.5f});
  hold(120);
  EXPECT_LT(engine::distance(rigPosition(), game().CUEBALL_START_POS), 0.01f);
  game().aiPlaying = false;
}

TEST_F(CameraRigs, ANanZoomHoldsTheCameraInItsRigButTheRigMovesOn) {
  startPractice();
  hold(60);
  game().camDistance = std::numeric_limits<float>::quiet_NaN();
  const Vector3 local = cameraObject().localPosition();
  const Vector3 spot(-6.0f, 3.6f, -9.5f);
  game().cueBallObj->setPosition(spot);
  hold(120);
  EXPECT_EQ(cameraObject().localPosition(), local);
  EXPECT_LT(engine::distance(rigPosition(), spot), 0.01f);
}

TEST_F(CameraRigs, ALocalAngleJustUnder360EasesUpThroughTheWrap) {
  startPractice();
  cameraObject().setLocalEulerAngles({0.0f, 359.9f, 0.0f});
  for (int i = 0; i < 120; ++i) {
    hold();
    const float y = cameraObject().localEulerAngles().y;
    ASSERT_TRUE(y >= 359.9f - 1e-3f || y < 0.01f) << "frame " << i << ": " << y;
  }
  EXPECT_NEAR(signedAngle(cameraObject().localEulerAngles().y), 0.0f, 1e-3f);
}

TEST_F(CameraRigs, TheMenuCameraFliesIntoItsRigAndTheRigDrifts) {
  // The start-up put the camera at (-30, 16.5, 23) and hung it on the menu rig.
  ASSERT_EQ(cameraObject().parent(), game().camParentObjMainMenuTransform);
  EXPECT_GT(engine::length(cameraObject().localPosition()), 5.0f);
  // Before 1.5 s since the scene loaded the rig stands still.
  EXPECT_FLOAT_EQ(game().cameraAnimSpeed, 0.0f);
  hold(60);
  const float phase = game().cameraAnimSpeed;
  EXPECT_GT(phase, 0.0f);

  engine::GameObject& rig = *game().camParentObjMainMenuTransform;
  Vector3 low(1e9f), high(-1e9f), lowPos(1e9f), highPos(-1e9f);
  for (int i = 0; i < 40 * 60; ++i) {
    hold();
    const Vector3 e(signedAngle(rig.eulerAngles().x), rig.eulerAngles().y,
                    signedAngle(rig.eulerAngles().z));
    low = glm::min(low, e);
    high = glm::max(high, e);
    lowPos = glm::min(lowPos, rig.position());
    highPos = glm::max(highPos, rig.position());
  }
  const float eps = 1e-3f;
  EXPECT_GE(low.x, 32.0f - 1.3f - eps);
  EXPECT_LE(high.x, 32.0f + 1.3f + eps);
  EXPECT_GE(low.y, 317.0f - 0.845f - eps);
  EXPECT_LE(high.y, 317.0f + 0.845f + eps);
  EXPECT_GE(lowPos.x, 35.0f - 1.3f - eps);
  EXPECT_LE(highPos.x, 35.0f + 1.3f + eps);
  EXPECT_GE(lowPos.z, -23.0f - 1.521f - eps);
  EXPECT_LE(highPos.z, -23.0f + 1.521f + eps);
  EXPECT_NEAR(lowPos.y, 26.0f, eps);
  EXPECT_NEAR(highPos.y, 26.0f, eps);
  // Over a whole cycle (34.9 s) the drift goes nearly all the way out each side.
  EXPECT_LT(low.x, 32.0f - 1.2f);
  EXPECT_GT(high.x, 32.0f + 1.2f);
  // 0.18 radians a second.
  EXPECT_NEAR(game().cameraAnimSpeed - phase, 40.0f * 0.18f, 1e-3f);
  // The camera has long arrived.
  EXPECT_LT(engine::length(cameraObject().localPosition()), 1e-3f);
  EXPECT_GT(engine::dot(cameraObject().forward(), rig.forward()), 0.99999f);
}

TEST_F(CameraRigs, SwitchingRigsKeepsTheCameraWhereItIs) {
  struct Case {
    mainScript::CAMERA_MODE mode;
    engine::GameObject* rig;
  };
  const Case cases[] = {{mainScript::NORMAL, game().camParentObjInGameTransform},
                        {mainScript::MAIN_MENU, game().camParentObjMainMenuTransform}};
  for (const Case& c : cases) {
    const Vector3 before = cameraObject().position();
    game().cameraSwitchMode(c.mode);
    EXPECT_EQ(cameraObject().parent(), c.rig);
    EXPECT_LT(engine::distance(cameraObject().position(), before), 1e-3f);
    EXPECT_TRUE(game().projectionBlendState.running);
  }
  // Another value leaves the camera where it hangs and starts no blend.
  hold(60 * 6);
  ASSERT_FALSE(game().projectionBlendState.running);
  engine::GameObject* parent = cameraObject().parent();
  game().cameraSwitchMode(static_cast<mainScript::CAMERA_MODE>(7));
  EXPECT_EQ(cameraObject().parent(), parent);
  EXPECT_FALSE(game().projectionBlendState.running);
}

TEST_F(CameraRigs, TheProjectionBlendsBackToTheScenesOwnOverFiveSeconds) {
  hold(60 * 6);  // the start-up blend is over
  engine::Camera& cam = camera();
  ASSERT_FALSE(cam.hasProjectionOverride());
  const Matrix4 own = game().perspective;
  expectMatrixNear(cam.projectionMatrix(), own, 1e-6f, "own");
  const Matrix4 narrow = glm::perspective(engine::degToRad(20.0f), cam.aspect(), 0.5f, 600.0f);

  cam.setProjectionMatrix(narrow);
  game().cameraSwitchMode(mainScript::NORMAL);
  hold(150);  // 2.5 s
  // The scene's own projection is the board's framing as it is now: it follows the rig.
  expectMatrixNear(cam.projectionMatrix(),
                   mainScript::MatrixLerp(narrow, cam.ownProjectionMatrix(), 0.5f), 1e-4f,
                   "half way");
  hold(149);
  EXPECT_TRUE(cam.hasProjectionOverride());
  hold(2);
  EXPECT_FALSE(game().projectionBlendState.running);
  expectMatrixNear(cam.projectionMatrix(), cam.ownProjectionMatrix(), 1e-6f, "the end");
  // It ends on the camera's own projection, which follows the viewport from then on.
  EXPECT_FALSE(cam.hasProjectionOverride());

  // A new switch takes over from wherever the running blend has got to.
  cam.setProjectionMatrix(narrow);
  game().cameraSwitchMode(mainScript::NORMAL);
  hold(120);
  const Matrix4 middle = cam.projectionMatrix();
  game().cameraSwitchMode(mainScript::MAIN_MENU);
  hold(240);
  expectMatrixNear(cam.projectionMatrix(),
                   mainScript::MatrixLerp(middle, cam.ownProjectionMatrix(), 0.8f), 1e-4f,
                   "second blend");
  hold(62);
  expectMatrixNear(cam.projectionMatrix(), own, 1e-6f, "second end");
}

TEST_F(CameraRigs, ARigSwitchAtATurnChangeAllocatesNothing) {
  startPractice();
  // The start-up's switch has started the routine that steps every blend.
  for (const auto mode : {mainScript::MAIN_MENU, mainScript::NORMAL}) {
    testing_support::AllocationCounter counter;
    game().cameraSwitchMode(mode);
    hold(3);
    EXPECT_EQ(counter.count(), 0) << mode;
    EXPECT_TRUE(game().projectionBlendState.running);
  }
}

TEST_F(CameraRigs, MatricesBlendElementByElementWithTheTimeClamped) {
  Matrix4 a(0.0f), b(0.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      a[c][r] = float(c * 4 + r);
      b[c][r] = float(100 - c * 3 + r * 7);
    }
  struct Case {
    float time;
    float share;  // of b
  };
  for (const Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f},
                       Case{3.0f, 1.0f}}) {
    const Matrix4 m = mainScript::MatrixLerp(a, b, c.time);
    for (int col = 0; col < 4; ++col)
      for (int r = 0; r < 4; ++r)
        EXPECT_FLOAT_EQ(m[col][r], a[col][r] + (b[col][r] - a[col][r]) * c.share) << c.time;
  }
}

TEST_F(CameraRigs, TheStrikerModelSettlesAndLifts) {
  startPractice();
  engine::GameObject& model = *game().cueBallMeshTrans;
  model.setLocalPosition({1.5f, 0.0f, -0.8f});
  hold(12);
  const float partWay = engine::length(model.localPosition());
  EXPECT_GT(partWay, 0.05f);
  EXPECT_LT(partWay, 1.5f);
  hold(90);
  EXPECT_LT(engine::length(model.localPosition()), 1e-3f);

  engine::GameObject& lift = *game().strikerParentTrans;
  for (const float target : {mainScript::strikerVerticalAnimTopVal, 0.0f}) {
    game().strikerVerticalAnimTarget = target;
    hold(90);
    EXPECT_NEAR(lift.localPosition().y, target, 1e-3f);
  }
}

TEST_F(CameraRigs, TheCueHolderGlidesIntoTheAimingPose) {
  startPractice();
  game().toggleSelectedCue(false);
  hold(5);
  game().toggleSelectedCue(true);
  engine::GameObject& holder = *game().cueSetPosTransform;
  ASSERT_EQ(holder.parent(), game().cueGroupTransform);
  ASSERT_GT(engine::length(holder.localPosition()), 1.0f);
  hold(120);
  EXPECT_LT(engine::length(holder.localPosition()), 1e-3f);
  const Vector3 angles = holder.localEulerAngles();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(signedAngle(angles[axis]), 0.0f, 0.01f) << axis;
}

TEST_F(CameraRigs, TheCueHolderTurnsOnlyNearItsRestPlaceAndPutsTheStickAway) {
  startPractice();
  game().toggleSelectedCue(false);
  engine::GameObject& holder = *game().cueSetPosTransform;
  ASSERT_EQ(holder.parent(), game().cueSetPosHoldingRotatorTrans);
  // Far from its rest place (0, 0, 6), turned, and with the chosen stick showing.
  holder.setLocalPosition({0.0f, 0.0f, 60.0f});
  holder.setLocalEulerAngles({0.0f, 30.0f, 0.0f});
  engine::GameObject* chosen = game().cuesObjArray[std::size_t(game().selectedCue[0])];
  engine::GameObject* other = game().cuesObjArray[std::size_t((game().selectedCue[0] + 1) % 6)];
  chosen->setActive(true);
  other->setActive(true);
  const Vector3 rest(0.0f, 0.0f, 6.0f);
  bool turnedWhileFar = false;
  bool hiddenWhileFar = false;
  for (int i = 0; i < 240; ++i) {
    hold();
    const float d = engine::distance(holder.localPosition(), rest);
    if (d >= 10.0f && std::fabs(holder.localEulerAngles().y - 30.0f) > 1e-3f) turnedWhileFar = true;
    if (d >= 1.0f && !chosen->activeSelf()) hiddenWhileFar = true;
  }
  EXPECT_FALSE(turnedWhileFar);
  EXPECT_FALSE(hiddenWhileFar);
  EXPECT_LT(engine::distance(holder.localPosition(), rest), 1e-3f);
  EXPECT_NEAR(signedAngle(holder.localEulerAngles().y), 0.0f, 0.01f);
  // The chosen stick is put away at rest; the holder hides no other.
  EXPECT_FALSE(chosen->activeSelf());
  EXPECT_TRUE(other->activeSelf());
}

}  // namespace
