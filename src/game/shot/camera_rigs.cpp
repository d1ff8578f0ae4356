// The camera rigs, the camera's projection blend and the easing of the striker's and the
// cue's visual parts.

#include <cmath>

#include "engine/render/camera.h"
#include "game/main_script.h"

namespace game {

namespace {

constexpr float kProjectionBlendSeconds = 5.0f;
// Where the cue holder rests in front of its rest pose's rotator.
const Vector3 kCueRestPlace(0.0f, 0.0f, 6.0f);
// The holder's angles ease in only once it is this close to its rest place, and the stick
// is put away once it is this close.
constexpr float kCueRestTurnDistance = 10.0f;
constexpr float kCueRestHideDistance = 1.0f;

// Each local Euler angle (in its 0 .. 360 form) above 1e-4 eases to 1e-5 the shortest way,
// so an object turns back to its parent's orientation.
void easeLocalAnglesToZero(GameObject& object, Vector3& velocity, float smoothTime, float dt) {
  Vector3 angles = object.localEulerAngles();
  for (int axis = 0; axis < 3; ++axis) {
    if (angles[axis] > 1e-4f) {
      angles[axis] = engine::smoothDampAngle(angles[axis], 1e-5f, velocity[axis], smoothTime,
                                             engine::kInfinity, dt);
    }
  }
  object.setLocalEulerAngles(angles);
}

}  // namespace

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
  // The camera keeps its world pose; the camera stage then glides it into the rig.
  if (rig != nullptr) cameraObjTransform->setParent(rig, true);
  // The scene's flat ambient stays as the room set it: camNormalAmbientColor is the middle
  // band of a gradient ambient, which this renderer does not have, and written into the
  // flat ambient it would wash the whole board out.
  BlendToMatrix(perspective, kProjectionBlendSeconds);
}

void mainScript::BlendToMatrix(const engine::Matrix4& targetMatrix, float duration) {
  if (mainCamera == nullptr) return;
  LerpFromTo(mainCamera->projectionMatrix(), targetMatrix, duration);
}

void mainScript::LerpFromTo(const engine::Matrix4& src, const engine::Matrix4& dest,
                            float duration) {
  // A new blend replaces the one running: there is only ever one.
  const bool ownToOwn = dest == perspective && !mainCamera->hasProjectionOverride() &&
                        src == mainCamera->ownProjectionMatrix();
  projectionBlendState = {src, dest, duration, eng().clock().time(), true, ownToOwn};
  stepProjectionBlend();
  // One routine steps every blend of the scene's life, so a rig switch at a turn change
  // costs no allocation.
  engine::Routines& routines = eng().routines();
  if (!routines.isRunning(projectionBlend))
    projectionBlend = routines.start(projectionBlendSteps());
}

void mainScript::stepProjectionBlend() {
  ProjectionBlend& blend = projectionBlendState;
  if (!blend.running || mainCamera == nullptr) return;
  const float elapsed = eng().clock().time() - blend.startTime;
  if (elapsed < blend.duration && blend.ownToOwn) {
    mainCamera->resetProjectionMatrix();
    return;
  }
  if (elapsed < blend.duration) {
    // Heading for the scene's own projection means heading for it as the board's framing
    // has it now, which follows the window and the striker.
    const engine::Matrix4 dest =
        blend.dest == perspective ? mainCamera->ownProjectionMatrix() : blend.dest;
    mainCamera->setProjectionMatrix(MatrixLerp(blend.src, dest, elapsed / blend.duration));
    return;
  }
  blend.running = false;
  if (blend.dest == perspective) {
    // The scene's own projection: the camera computes it again for its viewport, so a
    // window that changes shape later is not drawn stretched.
    mainCamera->resetProjectionMatrix();
  } else {
    mainCamera->setProjectionMatrix(blend.dest);
  }
}

engine::Routine mainScript::projectionBlendSteps() {
  for (;;) {
    co_await engine::nextFrame();
    stepProjectionBlend();
  }
}

engine::Matrix4 mainScript::MatrixLerp(const engine::Matrix4& from, const engine::Matrix4& to,
                                       float time) {
  engine::Matrix4 out(0.0f);
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      out[column][row] = engine::lerp(from[column][row], to[column][row], time);
    }
  }
  return out;
}

// The striker model settling back into place and the striker's lift while it is held.
void mainScript::strikerMeshStage() {
  const float dt = eng().clock().deltaTime();
  if (cueBallMeshTrans != nullptr) {
    cueBallMeshTrans->setLocalPosition(engine::smoothDamp(cueBallMeshTrans->localPosition(),
                                                          Vector3(0.0f), cueBallMeshAnimVel, 0.2f,
                                                          engine::kInfinity, dt));
  }
  if (strikerParentTrans != nullptr) {
    Vector3 lift = strikerParentTrans->localPosition();
    lift.y = engine::smoothDamp(lift.y, strikerVerticalAnimTarget, strikerVerticalAnimVel, 0.11f,
                                engine::kInfinity, dt);
    strikerParentTrans->setLocalPosition(lift);
  }
}

void mainScript::setCameraLocalRotSmooth(float timeVal) {
  if (cameraObjTransform == nullptr) return;
  easeLocalAnglesToZero(*cameraObjTransform, camLocalRotVel, timeVal, eng().clock().deltaTime());
}

void mainScript::cueSetPosStage() {
  if (cueSetPosTransform == nullptr) return;
  const float dt = eng().clock().deltaTime();
  GameObject* holder = cueSetPosTransform->parent();
  if (holder == nullptr) return;
  if (holder == cueGroupTransform) {
    // The aiming pose: into the cue group's own place.
    cueSetPosTransform->setLocalPosition(engine::smoothDamp(cueSetPosTransform->localPosition(),
                                                            Vector3(0.0f), cueSetPosAnimVel, 0.3f,
                                                            engine::kInfinity, dt));
    easeLocalAnglesToZero(*cueSetPosTransform, cueSetPosRotAnimVel, 0.15f, dt);
  } else if (holder == cueSetPosHoldingRotatorTrans) {
    // The rest pose at the board's edge; the stick turns only on the last stretch.
    const Vector3 place = engine::smoothDamp(cueSetPosTransform->localPosition(), kCueRestPlace,
                                             cueSetPosAnimVel, 0.4f, engine::kInfinity, dt);
    cueSetPosTransform->setLocalPosition(place);
    const float d = engine::distance(place, kCueRestPlace);
    if (d < kCueRestTurnDistance)
      easeLocalAnglesToZero(*cueSetPosTransform, cueSetPosRotAnimVel, 0.3f, dt);
    if (d < kCueRestHideDistance) {
      const int chosen = selectedCue[currentTurn];
      if (chosen >= 0 && chosen < totalCueCount) {
        GameObject* stick = cuesObjArray[std::size_t(chosen)];
        if (stick != nullptr && stick->activeSelf()) stick->setActive(false);
      }
    }
  }
}

void mainScript::cameraStage() {
  cueSetPosStage();
  if (cameraObjTransform == nullptr) return;
  const float dt = eng().clock().deltaTime();
  GameObject* rig = cameraObjTransform->parent();
  if (rig == nullptr) return;
  if (rig == camParentObjMainMenuTransform) {
    cameraObjTransform->setLocalPosition(engine::smoothDamp(cameraObjTransform->localPosition(),
                                                            Vector3(0.0f), camLocalPosVel, 0.8f,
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
  } else if (rig == camParentObjInGameTransform) {
    // A steeper view also pulls the camera further back.
    if (!std::isnan(camDistance) && !std::isnan(camParentRotValueY)) {
      const Vector3 target(0.0f, 3.5f, -camParentRotValueY / 3.4f - camDistance);
      cameraObjTransform->setLocalPosition(engine::smoothDamp(cameraObjTransform->localPosition(),
                                                              target, camLocalPosVel, 0.3f,
                                                              engine::kInfinity, dt));
    }
    setCameraLocalRotSmooth(0.3f);
    if (!bGameOver && cueBallObj != nullptr) {
      // The computer's turn is watched from player 1's side; a shot from where it left
      // until everything stands.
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
