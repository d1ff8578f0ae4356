// The settings screen: its start-up values, every control's operation, the room scenery,
// the menu music volume, the rules pages and the statistics shown on "Stats".

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/main_script.h"
#include "game/shell/music_player.h"
#include "game/ui/ui_tab_animate.h"

namespace game {

namespace {

// A value from a slider, or from a script standing in for one: NaN is refused, anything
// else is kept within the slider's range when there is a slider.
bool sliderValue(const engine::Slider* slider, float& val) {
  if (std::isnan(val)) return false;
  if (slider != nullptr) {
    val = engine::clamp(val, std::fmin(slider->minValue(), slider->maxValue()),
                        std::fmax(slider->minValue(), slider->maxValue()));
  }
  return true;
}

// Near its neutral value a slider snaps to it, so the neutral setting can be found by
// touch; the slider shows the snapped value without reporting it again.
void snapNear(engine::Slider* slider, float& val, float low, float high, float neutral) {
  if (val > low && val < high) {
    val = neutral;
    if (slider != nullptr) slider->setValue(neutral, false);
  }
}

}  // namespace

void mainScript::setupSettings() {
  showSettingsCaptions();
  // The controls show the values without reporting a change: nothing was changed.
  if (settingsMusicSlider != nullptr) {
    settingsMusicSlider->setValue(store().getFloat("musicVol", 0.7f), false);
  }
  if (settingsSensitivitySlider != nullptr) {
    settingsSensitivitySlider->setValue(sensitivityValue, false);
  }
  if (settingsPowderAmountSlider != nullptr) {
    settingsPowderAmountSlider->setValue(powderAmountVal, false);
  }
  if (settingsRoomToggle != nullptr) settingsRoomToggle->setIsOn(roomEnabled, false);
  applyReadingSettings();
}

void mainScript::showSettingsCaptions() {
  if (guideType >= NO && guideType <= LONG) {
    if (settingsGuideImg != nullptr) settingsGuideImg->sprite = guideSelectionTex[guideType];
    if (settingsGuideText != nullptr) settingsGuideText->setText(guideNames[guideType]);
    if (settingsGuideHint != nullptr) settingsGuideHint->setText(guideHints[guideType]);
  }
  if (settingsPatternsText != nullptr) {
    settingsPatternsText->setText(coinPatternsOn ? "COIN MARKS: ON" : "COIN MARKS: OFF");
  }
  if (settingsTextSizeText != nullptr) {
    settingsTextSizeText->setText("TEXT " + std::to_string(textSizePercent) + " %");
  }
  for (int p = 0; p < 2; ++p) {
    if (settingsControlTexts[p] != nullptr && controlMode[p] >= SET_POWER &&
        controlMode[p] <= DRAG_CUE) {
      settingsControlTexts[p]->setText(controlNames[controlMode[p]]);
    }
    if (settingsHandTexts[p] != nullptr) {
      settingsHandTexts[p]->setText(handMode[p] == Left ? "LEFT HAND" : "RIGHT HAND");
    }
  }
}

void mainScript::activateSelectedRoom() {
  if (roomObj1 != nullptr) roomObj1->setActive(roomEnabled);
  if (roomObj0 != nullptr) roomObj0->setActive(!roomEnabled);
  saveSettings();
}

void mainScript::setMenuMusicVol() {
  if (musicAudioSource != nullptr) musicAudioSource->setVolume(store().getFloat("musicVol", 0.7f));
}

void mainScript::goToSettings() {
  switchScreen("Settings");
  if (cameraRenderTextureUIObj != nullptr) cameraRenderTextureUIObj->setActive(true);
}

// The settings are one page: there is no group to switch to.
void mainScript::switchSettingsGroup(int /*val*/) {}

void mainScript::onClickControlSelection(int val) {
  if (val < 0 || val > 1) return;
  controlMode[val] = CONTROLS((int(controlMode[val]) + 1) % int(controlNames.size()));
  if (!userSelControlDone) {
    userSelControlDone = true;
    store().setInt("userSelControlDone", 1);
  }
  saveSettings();
  showSettingsCaptions();
}

void mainScript::onClickHandModeSelect(int val) {
  if (val < 0 || val > 1) return;
  handMode[val] = handMode[val] == Right ? Left : Right;
  saveSettings();
  showSettingsCaptions();
}

void mainScript::onClickGuideSelection() {
  guideType = GUIDE_TYPE((int(guideType) + 1) % int(guideNames.size()));
  showSettingsCaptions();
  saveSettings();
}

void mainScript::onRoomEnabledToggle(bool val) {
  roomEnabled = val;
  if (roomObj0 != nullptr && roomObj1 != nullptr) activateSelectedRoom();
}

void mainScript::onSoundEnabledToggle(bool val) {
  soundEnabled = val;
  store().setInt("soundEnabled", val ? 1 : 0);
}

void mainScript::onMusicSliderValueChange(float val) {
  if (!sliderValue(settingsMusicSlider, val)) return;
  store().setFloat("musicVol", val);
  setMenuMusicVol();
}

void mainScript::onSensitivitySliderValueChange(float val) {
  if (!sliderValue(settingsSensitivitySlider, val)) return;
  snapNear(settingsSensitivitySlider, val, 0.92f, 1.08f, 1.0f);
  sensitivityValue = val;
  saveSettings();
}

void mainScript::onPowderAmountSliderValueChange(float val) {
  if (!sliderValue(settingsPowderAmountSlider, val)) return;
  snapNear(settingsPowderAmountSlider, val, -0.0016f, 0.0016f, 0.0f);
  powderAmountVal = val;
  saveSettings();
}

void mainScript::switchRulesGroup(int val) {
  if (val < 0 || val >= int(rulesGroupaArray.size())) return;
  for (int i = 0; i < int(rulesGroupaArray.size()); ++i) {
    if (rulesGroupaArray[i] != nullptr) rulesGroupaArray[i]->setActive(i == val);
  }
  GameObject* marker = rulesSelectedTabArrowTrans;
  if (marker == nullptr || rulesTabBtnsTransArray[val] == nullptr) return;
  marker->setParent(rulesTabBtnsTransArray[val], false);
  // Off and on again, so the marker's activation animation plays once more. The engine
  // reports no activation, and an off and on within one frame is invisible to the
  // animation's own check, so it is told here.
  marker->setActive(false);
  marker->setActive(true);
  if (auto* grow = marker->getComponent<uiTabAnimate>()) grow->onBecameActive();
}

void mainScript::onScreenShown(std::string_view screen) {
  if (screen == "SelectControl") {
    // The marker starts on the scheme in use.
    const int scheme = controlMode[currentTurn];
    if (selControlSelectedObj != nullptr && scheme >= SET_POWER && scheme <= DRAG_CUE &&
        selControlBtnObjs[scheme] != nullptr) {
      selControlSelectedObj->setParent(selControlBtnObjs[scheme], false);
    }
    return;
  }
  if (screen == "SelectCue") {
    // Alone, only player 1's cue is used; against the computer, player 2 is the computer.
    const bool second = modeType != SOLO;
    const bool computer = modeType == SINGLE_PLAYER;
    for (int c = 0; c < totalCueCount; ++c) {
      if (selectCueOwnerTexts[c] == nullptr) continue;
      const bool first = selectedCue[0] == c;
      const bool other = second && selectedCue[1] == c;
      std::string_view owner;
      if (first && other) {
        owner = computer ? "YOU & COMPUTER" : "PLAYERS 1 & 2";
      } else if (first) {
        owner = second && !computer ? "PLAYER 1" : "YOURS";
      } else if (other) {
        owner = computer ? "COMPUTER" : "PLAYER 2";
      }
      selectCueOwnerTexts[c]->setText(owner);
    }
    return;
  }
  if (screen != "Stats") return;
  const std::string values[] = {
      std::to_string(totalGamesPlayed),   std::to_string(totalGamesWonSinglePlayer),
      std::to_string(totalBallsPocketed), totalTimeFormated.empty() ? "- -" : totalTimeFormated,
      std::to_string(ttBestScore),        std::to_string(startupCounter),
  };
  for (std::size_t i = 0; i < statsValueTexts.size(); ++i) {
    if (statsValueTexts[i] != nullptr) statsValueTexts[i]->setText(values[i]);
  }
}

}  // namespace game
