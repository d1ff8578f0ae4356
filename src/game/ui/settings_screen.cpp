// The settings screen's start-up values, the room scenery, the menu music volume and the
// rules pages.

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/main_script.h"

namespace game {

void mainScript::setupSettings() {
  if (guideType >= NO && guideType <= LONG) {
    if (settingsGuideImg != nullptr) settingsGuideImg->sprite = guideSelectionTex[guideType];
    if (settingsGuideText != nullptr) settingsGuideText->setText(guideNames[guideType]);
  }
  // The sliders show the values without reporting a change: nothing was changed.
  if (settingsMusicSlider != nullptr) {
    settingsMusicSlider->setValue(store().getFloat("musicVol", 0.7f), false);
  }
  if (settingsSensitivitySlider != nullptr) {
    settingsSensitivitySlider->setValue(sensitivityValue, false);
  }
  if (settingsPowderAmountSlider != nullptr) {
    settingsPowderAmountSlider->setValue(powderAmountVal, false);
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

void mainScript::switchRulesGroup(int val) {
  if (val < 0 || val >= int(rulesGroupaArray.size())) return;
  for (int i = 0; i < int(rulesGroupaArray.size()); ++i) {
    if (rulesGroupaArray[i] != nullptr) rulesGroupaArray[i]->setActive(i == val);
  }
  GameObject* marker = rulesSelectedTabArrowTrans;
  if (marker == nullptr || rulesTabBtnsTransArray[val] == nullptr) return;
  marker->setParent(rulesTabBtnsTransArray[val], false);
  // Off and on again, so the marker's activation animation plays once more.
  marker->setActive(false);
  marker->setActive(true);
}

}  // namespace game
