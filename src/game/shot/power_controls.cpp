// The three power-control schemes, the power meter and its readout, and the hand-mode
// layout of the in-game controls.

#include <cmath>
#include <cstdio>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/shell/clicked_over_ui.h"
#include "game/shot/ui_animator_power_meter.h"

namespace game {

namespace {

constexpr float kSetPowerShotFactor = 1.4f;
constexpr float kOpeningSetPower = 0.95f;
constexpr float kTurnSetPower = 0.55f;
// Reference pixels of pull for full power in the drag scheme.
constexpr float kDragFullPull = 50.0f;
constexpr float kCueRayLength = 100.0f;
// Slide-in distance of the meter from its edge.
constexpr float kMeterInset = 130.0f;
constexpr float kSideButtonsInset = 100.0f;

// The percentage shown for a power: truncated, never rounded up (0.999 shows 99%).
int powerPercent(float power) { return int(std::trunc(power * 100.0f)); }

void showPercent(mainScript& g, float power) {
  const int percent = powerPercent(power);
  if (percent == g.powerValShownPercent || g.powerValDisplayText == nullptr) return;
  g.powerValShownPercent = percent;
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d%%", percent);
  if (length > 0) g.powerValDisplayText->setText({text, std::size_t(length)});
}

// A shot from the meter's own controls: only while the meter is offered to a human whose
// pieces all stand. The meter slides out at the launch, so a second press during its
// slide, or a flick that comes back to 0 twice in one gesture, never launches again.
bool meterMayShoot(const mainScript& g) {
  return uiAnimatorPowerMeter::meterShown() && mainScript::ballIsStanding && g.tossDone &&
         !g.bGameOver && !g.bGamePaused && !g.bBallInHand && !g.aiPlaying &&
         mainScript::curScreen == "InGame";
}

// The flick gesture back at rest, its slider at the bottom again.
void endFlickGesture(mainScript& g) {
  g.strikePowerVal = 0.0f;
  g.controlPowerFlickSliderVal = 0.0f;
  g.cueDistance = 0.0f;
  g.camCanRotate = true;
  g.showPowerValDisplay(false);
  if (g.powerFlickSliderObj != nullptr) g.powerFlickSliderObj->setValue(0.0f, false);
}

void setAnchorsX(engine::RectTransform* rect, float anchorX, float pivotX) {
  if (rect == nullptr) return;
  rect->anchorMin.x = anchorX;
  rect->anchorMax.x = anchorX;
  rect->pivot.x = pivotX;
}

}  // namespace

void mainScript::registerPowerControlOperations() {
  engine::CommandRegistry& commands = eng().commands();
  commands.addFloat("setStrikePowerVal_SetPower",
                    [this](float val) { setStrikePowerVal_SetPower(val); });
  commands.add("setPowerOnPointerDown", [this] { setPowerOnPointerDown(); });
  commands.add("setPowerOnPointerUp", [this] { setPowerOnPointerUp(); });
  commands.add("setPowerOnStrikeBtn", [this] { setPowerOnStrikeBtn(); });
  commands.addFloat("setStrikePowerVal_PowerFlick",
                    [this](float val) { setStrikePowerVal_PowerFlick(val); });
  commands.add("powerFlickOnPointerDown", [this] { powerFlickOnPointerDown(); });
  commands.add("powerFlickOnPointerUp", [this] { powerFlickOnPointerUp(); });
  commands.add("powerFlickOnPointerLost", [this] { powerFlickOnPointerLost(); });
  commands.addInt("showPowerValDisplay", [this](int val) { showPowerValDisplay(val != 0); });
}

void mainScript::setInitialStrikePower() {
  if (controlMode[currentTurn] == SET_POWER) {
    strikePowerVal = strikeCount == 0 ? kOpeningSetPower : kTurnSetPower;
    // Through the slider, so its binding updates the readout, the fill and the cue.
    if (setPowerSliderObj != nullptr) setPowerSliderObj->setValue(strikePowerVal);
  } else {
    strikePowerVal = 0.0f;
  }
  cueDistance = strikePowerVal;
}

void mainScript::switchControls() {
  const bool rightHand = handMode[currentTurn] == Right;
  setAnchorsX(powerMetersParentRectTrans, rightHand ? 1.0f : 0.0f, rightHand ? 0.0f : 1.0f);
  const float inset = kMeterInset;
  uiAnimatorPowerMeter::targetPosX = rightHand ? -inset : inset;
  setAnchorsX(leftSideBtnsParentRectTrans, rightHand ? 0.0f : 1.0f, rightHand ? 1.0f : 0.0f);
  if (leftSideBtnsParentRectTrans != nullptr) {
    leftSideBtnsParentRectTrans->anchoredPosition.x =
        rightHand ? kSideButtonsInset : -kSideButtonsInset;
  }
  setAnchorsX(okBtnParentRectTrans, rightHand ? 1.0f : 0.0f, rightHand ? 1.0f : 0.0f);

  // A gesture of the previous player (or from before a pause) is not carried over.
  cancelDragCueGesture();
  controlPowerFlickSliderVal = 0.0f;
  if (powerFlickSliderObj != nullptr) powerFlickSliderObj->setValue(0.0f, false);
  showPowerValDisplay(false);
  setInitialStrikePower();

  // The meter shows the controls of the scheme in use; the cue drag needs none there.
  const CONTROLS scheme = controlMode[currentTurn];
  if (powerMeterSetPowerObj != nullptr) powerMeterSetPowerObj->setActive(scheme == SET_POWER);
  if (powerMeterPowerFlickObj != nullptr) {
    powerMeterPowerFlickObj->setActive(scheme == POWER_FLICK);
  }
}

void mainScript::showPowerMeter(bool val) {
  if (val) {
    uiAnimatorPowerMeter::animTarget = 0.0f;
    camCanRotate = true;
  } else {
    uiAnimatorPowerMeter::animTarget = 1.0f;
  }
}

void mainScript::showPowerValDisplay(bool val) {
  if (powerValDisplayObj != nullptr) powerValDisplayObj->setActive(val);
}

void mainScript::setStrikePowerVal_SetPower(float val) {
  strikePowerVal = val;
  showPercent(*this, val);
  cueDistance = val;
  if (setPowerFillImgComp != nullptr) setPowerFillImgComp->fillAmount = val;
}

void mainScript::setPowerOnPointerDown() {
  showPercent(*this, strikePowerVal);
  showPowerValDisplay(true);
  camCanRotate = false;
}

void mainScript::setPowerOnPointerUp() {
  showPowerValDisplay(false);
  camCanRotate = true;
}

void mainScript::setPowerOnStrikeBtn() {
  if (!meterMayShoot(*this)) return;
  hitTheBall(strikePowerVal * kSetPowerShotFactor);
}

void mainScript::setStrikePowerVal_PowerFlick(float val) {
  controlPowerFlickSliderVal = val;
  if (val > strikePowerVal) strikePowerVal = val;
  showPercent(*this, strikePowerVal);
  if (val == 0.0f && strikePowerVal > 0.0f) {
    // Back at the bottom: the flick is over, with the highest value it reached.
    const float peak = strikePowerVal;
    strikePowerVal = 0.0f;
    controlPowerFlickSliderVal = 0.0f;
    cueDistance = 0.0f;
    if (meterMayShoot(*this)) hitTheBall(peak);
  } else {
    cueDistance = val;
  }
}

void mainScript::powerFlickOnPointerDown() {
  camCanRotate = false;
  showPercent(*this, strikePowerVal);
  showPowerValDisplay(true);
}

void mainScript::powerFlickOnPointerUp() {
  const float peak = strikePowerVal;
  // Let go on the way back: the flick counts. Let go near the top: it is called off.
  const bool flicked = peak > 0.0f && controlPowerFlickSliderVal < 0.5f * peak;
  endFlickGesture(*this);
  if (flicked && meterMayShoot(*this)) hitTheBall(peak);
}

void mainScript::powerFlickOnPointerLost() { endFlickGesture(*this); }

void mainScript::cancelDragCueGesture() {
  controlDragDone = true;
  settingPowerNow = false;
  strikePowerVal = 0.0f;
  controlDragSliderVal = 0.0f;
  controlDragShotStartTime = 0.0f;
  cueDistance = 0.0f;
  showPowerValDisplay(false);
}

void mainScript::powerMeterUpdateDragCue() {
  engine::Engine& e = eng();
  const engine::Input& input = e.input();

  // A second finger calls the gesture off.
  if (input.touchCount() >= 2) {
    if (!controlDragDone) cancelDragCueGesture();
    return;
  }

  const Vector2 pointer = input.pointerPosition();
  if (input.pointerDownThisFrame() && mainCamera != nullptr) {
    // A press on the HUD is the HUD's, even where the cue lies behind it.
    const bool overUi = ClickedOverUi::test(e);
    const engine::Ray ray = mainCamera->screenPointToRay(pointer);
    if (!overUi && e.physics().raycast(ray.origin, ray.direction, kCueRayLength, cueLayerMask,
                                       lineHit) &&
        lineHit.object != nullptr && lineHit.object->name() == "cueObj") {
      settingPowerNow = true;
      controlDragTapStartPos = pointer;
      controlDragDone = false;
      showPercent(*this, strikePowerVal);
      showPowerValDisplay(true);
    }
  }

  // The stroke's length decides how much of the peak is kept: a second or more halves it.
  // A striker put down over a coin is not shot, as the meter's controls are out of reach
  // then too.
  const auto fire = [this, &e] {
    const float t = engine::clamp(e.clock().timeSinceLevelLoad() - controlDragShotStartTime,
                                  0.0f, 1.0f);
    const float power = strikePowerVal / (1.0f + t);
    strikePowerVal = power;
    if (strikerPlaceble) hitTheBall(power);
  };

  if (input.pointerUpThisFrame()) {
    controlDragDone = true;
    settingPowerNow = false;
    showPowerValDisplay(false);
    // Released on the way forward, under a third of the peak: the stroke counts.
    if (strikePowerVal > 0.0f && controlDragSliderVal < strikePowerVal / 3.0f) fire();
    controlDragSliderVal = 0.0f;
    controlDragShotStartTime = 0.0f;
    strikePowerVal = 0.0f;
    cueDistance = 0.0f;
  }

  if (!settingPowerNow) return;
  const float pull = engine::clamp(
      (controlDragTapStartPos.y - pointer.y) / (screenMul * kDragFullPull), 0.0f, 1.0f);
  controlDragSliderVal = pull;
  if (pull > strikePowerVal) {
    strikePowerVal = pull;
  } else if (pull < strikePowerVal && controlDragShotStartTime == 0.0f) {
    controlDragShotStartTime = e.clock().timeSinceLevelLoad();
  }
  if (strikePowerVal > 0.0f && pull == 0.0f) {
    // Back at the starting height: the stroke has gone through.
    showPowerValDisplay(false);
    settingPowerNow = false;
    fire();
    controlDragSliderVal = 0.0f;
    controlDragShotStartTime = 0.0f;
    strikePowerVal = 0.0f;
    // The gesture is over; the finger still down turns nothing until it lifts.
    controlDragDone = true;
  }
  showPercent(*this, strikePowerVal);
  cueDistance = controlDragSliderVal;
}

}  // namespace game
