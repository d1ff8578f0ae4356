// The desktop's keys in the match: the arrows turn the aim in fine steps, Up and Down or
// the mouse wheel set the SET POWER slider and Space strikes.
// Touch aiming is untouched: the keys only add to the same aim target and slider.

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "game/main_script.h"
#include "game/shot/ui_animator_power_meter.h"

namespace game {

namespace {

// Degrees of aim per press: fine enough to thread a coin past another, and ten times that
// with Shift to swing across the board.
constexpr float kAimStep = 0.1f;
constexpr float kAimShiftStep = 1.0f;
// Slider change per press (one percent, ten with Shift) and per wheel notch.
constexpr float kPowerStep = 0.01f;
constexpr float kPowerShiftStep = 0.1f;
constexpr float kPowerWheelStep = 0.05f;
// How long the power readout stays up after the last key or notch, in real seconds.
constexpr float kReadoutSeconds = 1.0f;

// Presses to the right count up, to the left down; the same for Up against Down.
float steps(const engine::Input& input, engine::Key up, engine::Key down, float step,
            float shiftStep) {
  return float(input.keyPresses(up) - input.keyPresses(down)) * step +
         float(input.shiftedKeyPresses(up) - input.shiftedKeyPresses(down)) * shiftStep;
}

}  // namespace

void mainScript::desktopKeysStage() {
  const engine::Input& input = eng().input();
  const bool humanMayShoot = tossDone && ballIsStanding && !aiPlaying && !bBallInHand;

  if (humanMayShoot) {
    // A positive yaw turns the aim to the right as the player sees it, from either baseline.
    inputToRotTarget.x += steps(input, engine::Key::Right, engine::Key::Left, kAimStep, kAimShiftStep);
  }

  const float realTime = eng().clock().realTimeSinceStartup();
  if (humanMayShoot && controlMode[currentTurn] == SET_POWER && setPowerSliderObj != nullptr &&
      uiAnimatorPowerMeter::meterShown()) {
    const float change = steps(input, engine::Key::Up, engine::Key::Down, kPowerStep,
                               kPowerShiftStep) +
                         input.wheelNotches() * kPowerWheelStep;
    if (change != 0.0f) {
      // Through the slider, so its binding moves the fill, the readout and the cue.
      setPowerSliderObj->setValue(std::clamp(setPowerSliderObj->value() + change, 0.0f, 1.0f));
      showPowerValDisplay(true);
      keyPowerReadoutUntil = realTime + kReadoutSeconds;
    }
    if (input.keyPresses(engine::Key::Space) + input.shiftedKeyPresses(engine::Key::Space) > 0) {
      setPowerOnStrikeBtn();
    }
  }
  if (keyPowerReadoutUntil > 0.0f && (realTime >= keyPowerReadoutUntil || !ballIsStanding)) {
    keyPowerReadoutUntil = 0.0f;
    showPowerValDisplay(false);
  }
}

}  // namespace game
