// Aiming by touch: the swipe, the pinch zoom, the flick easing and the rack turning.

#include <cmath>

#include "engine/render/camera.h"
#include "game/main_script.h"
#include "game/shell/clicked_over_ui.h"

namespace game {

namespace {

using engine::TouchPhase;

// Finger speed is measured in units of this many pixels per second.
constexpr float kTouchSpeedUnit = 120.0f;
// The most one frame of a swipe may turn the aim, before the sensitivity.
constexpr float kMaxTurnPerFrame = 11.0f;
// A release faster than this (degrees per frame) keeps the aim turning for a moment.
constexpr float kFlickThreshold = 0.5f;
constexpr float kFlickDecay = 0.951f;
constexpr float kFlickStop = 1e-4f;
// Pixels of pinch, on the reference screen, per unit of zoom distance.
constexpr float kPinchZoomFactor = 5.0f;
constexpr float kCueCastRadius = 0.11f;
constexpr float kCastLength = 100.0f;
// The cue is raised to clear whatever lies behind the striker by this much.
constexpr float kCueClearance = 0.44f;
constexpr float kAimSmoothTime = 0.05f;
constexpr float kCuePitchSmoothTime = 0.07f;
constexpr float kViewPitchSmoothTime = 0.2f;
constexpr float kCueRestPull = 0.6f;
constexpr float kCuePowerPull = 3.5f;
// A view pitch change needs a swipe this many times more vertical than horizontal.
constexpr float kVerticalSwipeRatio = 4.0f;

}  // namespace

bool mainScript::touchStartedOverUi(int fingerId) const {
  for (int i = 0; i < uiTouchCount; ++i) {
    if (uiTouchFingerIds[std::size_t(i)] == fingerId) return true;
  }
  return false;
}

void mainScript::trackUiTouches() {
  const engine::Input& input = eng().input();
  // Fingers that have lifted are forgotten, so their ids can start a touch on the board.
  int kept = 0;
  for (int i = 0; i < uiTouchCount; ++i) {
    const int id = uiTouchFingerIds[std::size_t(i)];
    if (input.findHeldTouch(id) != nullptr) uiTouchFingerIds[std::size_t(kept++)] = id;
  }
  uiTouchCount = kept;
  engine::EventSystem* events = eng().eventSystem();
  if (events == nullptr) return;
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& touch = input.touch(i);
    if (touch.phase != TouchPhase::Began || uiTouchCount >= int(uiTouchFingerIds.size())) continue;
    if (events->isPointerOverUi(touch.position)) {
      uiTouchFingerIds[std::size_t(uiTouchCount++)] = touch.fingerId;
    }
  }
}

void mainScript::touchAimingStage() {
  const engine::Input& input = eng().input();
  // A touch that starts on a control (the power meter, a button) belongs to that control,
  // for as long as it is held.
  trackUiTouches();

  if (input.touchCount() == 1) {
    const engine::Touch& touch = input.touch(0);
    if (!touchStartedOverUi(touch.fingerId)) singleTouchAim(touch);
  } else if (input.touchCount() == 2 && tossDone && !bBallInHand) {
    const engine::Touch& a = input.touch(0);
    const engine::Touch& b = input.touch(1);
    if (!touchStartedOverUi(a.fingerId) && !touchStartedOverUi(b.fingerId)) {
      const float before =
          glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
      const float now = glm::length(a.position - b.position);
      // Fingers moving together take the camera away, spreading them brings it closer.
      camDistance = engine::clamp(
          camDistance + (before - now) / screenMul / touchDeviderPlatformWise * kPinchZoomFactor,
          CAMERA_DISTANCE_MIN, CAMERA_DISTANCE_MAX);
    }
  }

  if (camEasingActive) {
    inputValues.x *= kFlickDecay;
    if (std::fabs(inputValues.x) < kFlickStop || bBallInHand) {
      camEasingActive = false;
      inputValues.x = 0.0f;
    }
  }
}

void mainScript::singleTouchAim(const engine::Touch& touch) {
  switch (touch.phase) {
    case TouchPhase::Began:
      inputValues = Vector2(0.0f);
      camEasingActive = false;
      if (bBallInHand || !ballIsStanding) {
        camCanRotate = true;
      } else if (controlMode[currentTurn] == DRAG_CUE) {
        // False when this very press opened a drag on the cue.
        camCanRotate = controlDragDone;
      }
      break;
    case TouchPhase::Moved: {
      if (!camCanRotate) break;
      const Vector2 delta = touch.deltaPosition;
      const float speed =
          engine::clamp(glm::length(delta) / touch.deltaTime, 1.0f, 1000.0f) / kTouchSpeedUnit;
      // No movement in no time has no speed: the frame's input stays as it was.
      if (std::isnan(speed)) break;
      touchSpeed = speed;
      const float perPixel = touchSpeed / screenMul / touchDeviderPlatformWise;
      inputValues.x =
          engine::clamp(delta.x * perPixel, -kMaxTurnPerFrame, kMaxTurnPerFrame) * sensitivityValue;
      inputValues.y =
          engine::clamp(delta.y * perPixel, -kMaxTurnPerFrame, kMaxTurnPerFrame) * sensitivityValue;
      break;
    }
    case TouchPhase::Stationary:
    case TouchPhase::Canceled:
      inputValues = Vector2(0.0f);
      break;
    case TouchPhase::Ended:
      if (std::fabs(inputValues.x) > kFlickThreshold) {
        camEasingActive = true;
      } else {
        inputValues.x = 0.0f;
      }
      inputValues.y = 0.0f;
      break;
  }
}

void mainScript::rackTurningStage() {
  const engine::Input& input = eng().input();
  if (input.pointerDownThisFrame() && mainCamera != nullptr && !ClickedOverUi::test(eng())) {
    const engine::Ray ray = mainCamera->screenPointToRay(input.pointerPosition());
    if (eng().physics().raycast(ray.origin, ray.direction, kCastLength, rackRotateTouchTriggerLayer,
                                lineHit) &&
        lineHit.object->name() == "rackRotateTouchTrigger") {
      bRotatingRack = true;
    }
  }
  if (input.pointerUpThisFrame()) {
    if (bRotatingRack) {
      // The swipe turned the rack; its release must not fling the aim round as a flick.
      camEasingActive = false;
      inputValues = Vector2(0.0f);
    }
    bRotatingRack = false;
  } else if (bRotatingRack && ballsParentTrans != nullptr) {
    ballsParentTrans->rotateLocal({0.0f, inputValues.x + inputValues.y, 0.0f});
  }
}

void mainScript::aimingStage() {
  const float dt = eng().clock().deltaTime();

  if (tossDone) {
    inputToRotTarget.x += inputValues.x;
    inputToRotValue.x =
        engine::smoothDampAngle(inputToRotValue.x, inputToRotTarget.x, inputToRotVel.x,
                                kAimSmoothTime, engine::kInfinity, dt);
    if (std::fabs(inputValues.y) > kVerticalSwipeRatio * std::fabs(inputValues.x)) {
      // Swiping up lowers the pitch and flattens the view.
      inputToRotValue.y -= inputValues.y;
    }
  }

  if (cueParentObjTransform != nullptr) {
    const Vector3 pivot = cueParentObjTransform->position();
    const Vector3 back = -cueParentObjTransform->forward();
    if (ballIsStanding && eng().physics().sphereCast(pivot, kCueCastRadius, back, kCastLength,
                                                     ballLineLayerMask, lineHit)) {
      cueRotTargetY =
          engine::angleBetween(back, (lineHit.point + Vector3(0.0f, kCueClearance, 0.0f)) - pivot);
    }
  }
  cueRotValueY = engine::smoothDampAngle(cueRotValueY, cueRotTargetY, cueRotVelY,
                                         kCuePitchSmoothTime, engine::kInfinity, dt);
  if (cueObjectTransform != nullptr) {
    Vector3 pitch = cueObjectTransform->localEulerAngles();
    pitch.x = cueRotValueY;
    cueObjectTransform->setLocalEulerAngles(pitch);
  }
  if (cueGroupTransform != nullptr) {
    cueGroupTransform->setLocalPosition(
        {0.0f, 0.0f, -(kCueRestPull + cueDistance * kCuePowerPull)});
  }

  // During the computer's turn its own aiming turns the pivot.
  if (!aiPlaying) {
    cueRotValueX = inputToRotValue.x;
    if (cueParentObjTransform != nullptr) {
      cueParentObjTransform->setEulerAngles({0.0f, inputToRotValue.x, 0.0f});
    }
  }

  inputToRotValue.y = engine::clamp(inputToRotValue.y, CAMERA_Y_MIN, CAMERA_Y_MAX);
  camParentRotValueY =
      engine::smoothDampAngle(camParentRotValueY, inputToRotValue.y, camParentRotVelY,
                              kViewPitchSmoothTime, engine::kInfinity, dt);
  camParentRotation = engine::eulerToQuat({camParentRotValueY, inputToRotValue.x, 0.0f});
  if (camParentObjInGameTransform != nullptr) {
    camParentObjInGameTransform->setRotation(camParentRotation);
  }
  if (cameraFreeViewParentObjTransform != nullptr) {
    cameraFreeViewParentObjTransform->setRotation(camParentRotation);
    // Slides between -20 and +20 along z as the aim turns.
    Vector3 slide = cameraFreeViewParentObjTransform->position();
    slide.z = (engine::pingPong(inputToRotValue.x, 180.0f) - 90.0f) / 4.5f;
    cameraFreeViewParentObjTransform->setPosition(slide);
  }
}

}  // namespace game
