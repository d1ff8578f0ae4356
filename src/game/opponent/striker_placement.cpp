// Placing the striker on the baseline: picking it up by its base, sliding it along the
// mover's baseline, putting it down; the error marker while it overlaps a coin; the end of
// placement; and a piece returned to the board pushed clear of the others.

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/main_script.h"
#include "game/shell/clicked_over_ui.h"
#include "game/set_active.h"

namespace game {

namespace {

constexpr float kTouchRayLength = 100.0f;
// Finger movement (the aim input of a frame) per board unit of striker travel.
constexpr float kDragDivisor = 4.0f;
constexpr float kBaselineZ = 9.5f;
constexpr float kBaselineHalfLength = 8.4f;

}  // namespace

void mainScript::strikerPickUpStage() {
  engine::Engine& e = eng();
  const engine::Input& input = e.input();
  if (input.pointerDownThisFrame() && mainCamera != nullptr) {
    const Vector2 pointer = input.pointerPosition();
    // A press on the HUD is the HUD's, even where the striker lies behind it.
    const bool overUi = ClickedOverUi::test(e);
    const engine::Ray ray = mainCamera->screenPointToRay(pointer);
    if (!overUi &&
        e.physics().raycast(ray.origin, ray.direction, kTouchRayLength,
                            golaTouchTriggerLayerMask, lineHit) &&
        lineHit.object != nullptr && lineHit.object->name() == "golaTouchTrigger") {
      bBallInHand = true;
      // The press is the striker's, not a pull on the cue behind it.
      if (!controlDragDone) cancelDragCueGesture();
      toggleSelectedCue(false);
      showGuideWithType(NO);
      if (ballInHandIndicatorObj != nullptr && cueBallObj != nullptr) {
        const Vector3 striker = cueBallObj->position();
        const Vector3 ring = ballInHandIndicatorObj->position();
        ballInHandIndicatorObj->setPosition({striker.x, ring.y, striker.z});
      }
      setActive(ballInHandIndicatorObj, true);
      strikerVerticalAnimTarget = strikerVerticalAnimTopVal;
    }
  }
  if (input.pointerUpThisFrame() && bBallInHand) {
    bBallInHand = false;
    toggleSelectedCue(true);
    showGuideWithType(guideType);
    setActive(ballInHandIndicatorObj, false);
    strikerVerticalAnimTarget = 0.0f;
  }
}

void mainScript::strikerDragStage() {
  if (cueBallObj == nullptr || cueParentObjTransform == nullptr) return;
  const Vector3 d = (cueParentObjTransform->right() * inputValues.x +
                     cueParentObjTransform->forward() * inputValues.y) /
                    kDragDivisor;
  cueBallObj->setPosition(cueBallObj->position() + d);
  limitBallInHand();
  // The trigger's leave event can come while the coin is still within the clearance the
  // flag asks for, and no later event would come: while the flag is down, look again.
  if (!strikerPlaceble && refreshStrikerPlaceable()) showPowerMeter(true);
  if (ballInHandIndicatorObj == nullptr) return;
  const Vector3 striker = cueBallObj->position();
  ballInHandIndicatorObj->setPosition({striker.x, ballInHandIndicatorObj->position().y, striker.z});
  // The ring breathes from 4.5 to 6.3 and back every 1.2 s.
  const float p = engine::pingPong(3.0f * eng().clock().time(), 1.8f);
  ballInHandIndicatorObj->setLocalScale({p + 4.5f, 1.0f, p + 4.5f});
}

void mainScript::limitBallInHand() {
  if (cueBallObj == nullptr) return;
  const float baseline = currentTurn == PLAYER_1 ? -kBaselineZ : kBaselineZ;
  const Vector3 at = cueBallObj->position();
  const Vector3 pinned(engine::clamp(at.x, -kBaselineHalfLength, kBaselineHalfLength), at.y,
                       baseline);
  cueBallObj->setPosition(pinned);
  if (cueParentObjTransform != nullptr) cueParentObjTransform->setPosition(pinned);
  if (cueBallRigidbody != nullptr && engine::length(cueBallRigidbody->velocity()) > 0.0f) {
    cueBallRigidbody->setVelocity(Vector3(0.0f));
  }
}

void mainScript::golaErrorPulseStage() {
  // Between 1.5 and 3.0, once every 2 pi / 10 s.
  const float e = 1.5f + (std::sin(10.0f * eng().clock().time()) + 1.0f) * 0.75f;
  golaErrorScaleVal = e;
  if (golaErrorTrans != nullptr) golaErrorTrans->setLocalScale({e, e, 1.0f});
}

// Ends placement: cue, guide and power meter are armed, the pieces become dynamic.
void mainScript::onClickPlaceCueOkBtn() {
  if (bGameOver) return;
  bBallInHand = false;
  toggleSelectedCue(true);
  showGuideWithType(guideType);
  if (ballInHandIndicatorObj != nullptr) ballInHandIndicatorObj->setActive(false);
  setAllBallKinematic(false, 99);
  if (modeType != SOLO && guiBallDisplayObj != nullptr) guiBallDisplayObj->setActive(true);
  if (okBtnObj != nullptr) okBtnObj->setActive(false);
  // A striker that starts over a coin keeps its warning, and the meter stays away.
  if (refreshStrikerPlaceable()) showPowerMeter(true);
}

void mainScript::checkBallPlacementCollision() {
  if (ballToBePlaced < 0 || ballToBePlaced >= TOTAL_BALLS_COUNT) return;
  GameObject* placed = ballsArray[std::size_t(ballToBePlaced)];
  if (placed == nullptr) return;
  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    GameObject* piece = ballsArray[std::size_t(k)];
    if (k == ballToBePlaced || piece == nullptr || !piece->activeSelf()) continue;
    const Vector3 r = placed->position();
    const Vector3 other = piece->position();
    if (engine::distance(r, other) < 1.0f) {
      // Two pieces on the very same spot have no direction between them: push along +x.
      const Vector3 away = engine::length(r - other) > 0.0f ? engine::normalise(r - other)
                                                            : Vector3(1.0f, 0.0f, 0.0f);
      placed->setPosition(other + away * 1.1f);
    }
  }
  setAllBallKinematic(false, 99);
}

}  // namespace game
