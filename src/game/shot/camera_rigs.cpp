// The camera rigs and the easing of the striker's visual parts.

#include "game/main_script.h"

#include <cmath>

namespace game {

// Attaches the camera to the rig of val, keeping its world pose.
void mainScript::cameraSwitchMode(CAMERA_MODE val) {
  if (cameraObjTransform == nullptr) return;
  GameObject* rig = nullptr;
  switch (val) {
    case MAIN_MENU:
      rig = camParentObjMainMenuTransform;
      break;
    case NORMAL:
      rig = camParentObjInGameTransform;
      break;
    default:
      return;  // another mode leaves the camera where it is
  }
  if (rig != nullptr) cameraObjTransform->setParent(rig, true);
}

// The striker model settling back into place and the striker's lift while it is held.
void mainScript::strikerMeshStage() {
  const float dt = eng().clock().deltaTime();
  if (cueBallMeshTrans != nullptr) {
    cueBallMeshTrans->setLocalPosition(engine::smoothDamp(
        cueBallMeshTrans->localPosition(), Vector3(0.0f), cueBallMeshAnimVel, 0.2f,
        engine::kInfinity, dt));
  }
  if (strikerParentTrans != nullptr) {
    Vector3 lift = strikerParentTrans->localPosition();
    lift.y = engine::smoothDamp(lift.y, strikerVerticalAnimTarget, strikerVerticalAnimVel, 0.11f,
                                engine::kInfinity, dt);
    strikerParentTrans->setLocalPosition(lift);
  }
}

// Turns each of the camera's local Euler angles back towards zero the shortest way.
void mainScript::setCameraLocalRotSmooth(float timeVal) {
  const float dt = eng().clock().deltaTime();
  engine::Vector3 angles = cameraObjTransform->localEulerAngles();
  for (int axis = 0; axis < 3; ++axis) {
    if (angles[axis] > 1e-4f) {
      angles[axis] = engine::smoothDampAngle(angles[axis], 1e-5f, camLocalRotVel[axis], timeVal,
                                             engine::kInfinity, dt);
    }
  }
  cameraObjTransform->setLocalEulerAngles(angles);
}

// The camera gliding into the rig it hangs under, and that rig's own motion. The cue
// holder's easing joins this stage with the strike.
void mainScript::cameraStage() {
  if (cameraObjTransform == nullptr) return;
  const float dt = eng().clock().deltaTime();
  GameObject* rig = cameraObjTransform->parent();
  if (rig != nullptr && rig == camParentObjMainMenuTransform) {
    cameraObjTransform->setLocalPosition(engine::smoothDamp(
        cameraObjTransform->localPosition(), Vector3(0.0f), camLocalPosVel, 0.8f,
        engine::kInfinity, dt));
    setCameraLocalRotSmooth(0.4f);
    // A slow drift about the fixed view once the scene has settled.
    if (eng().clock().timeSinceLevelLoad() > 1.5f) {
      const float a = cameraAnimSpeed;
      const float c = 1.3f * std::sin(a);
      const float e = c * 1.3f * std::cos(a);
      rig->setEulerAngles({32.0f + c, 317.0f + e, e});
      rig->setPosition({35.0f + c, 26.0f, -23.0f + 1.8f * e});
      cameraAnimSpeed = a + dt * 0.18f;
    }
  } else if (rig != nullptr && rig == camParentObjInGameTransform) {
    if (!std::isnan(camDistance) && !std::isnan(camParentRotValueY)) {
      const Vector3 target(0.0f, 3.5f, -camParentRotValueY / 3.4f - camDistance);
      cameraObjTransform->setLocalPosition(engine::smoothDamp(
          cameraObjTransform->localPosition(), target, camLocalPosVel, 0.3f, engine::kInfinity,
          dt));
    }
    setCameraLocalRotSmooth(0.3f);
    if (!bGameOver && cueBallObj != nullptr) {
      Vector3 target = cueBallObj->position();
      if (aiPlaying) {
        target = CUEBALL_START_POS;
      } else if (!ballIsStanding || cueBallPotted) {
        target = cueBallPosOnHit;
      }
      rig->setPosition(engine::smoothDamp(rig->position(), target, camParentPosVel, 0.3f,
                                          engine::kInfinity, dt));
    }
  }
}

}  // namespace game
