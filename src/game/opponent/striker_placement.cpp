// Placing the striker on the baseline.

#include "game/main_script.h"

namespace game {

// Picking the striker up by touching its base, and putting it down on release.
void mainScript::strikerPickUpStage() {}

// Sliding the held striker along the mover's baseline.
void mainScript::strikerDragStage() {}

// Pulsing the error marker while the striker overlaps a coin.
void mainScript::golaErrorPulseStage() {}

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
  hideBottomBlinkingText();
  showPowerMeter(true);
}

}  // namespace game

namespace game {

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
