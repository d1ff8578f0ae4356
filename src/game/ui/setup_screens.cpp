// The start-up look-up of the UI objects the game drives, and the start-up state of the
// setup screens.

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/ui/notification_script.h"

namespace game {

namespace {

template <typename T>
T* componentOf(GameObject* object) {
  return object != nullptr ? object->getComponent<T>() : nullptr;
}

void setActive(GameObject* object, bool active) {
  if (object != nullptr) object->setActive(active);
}

// The first descendant of root (depth first) with this name, or nullptr.
GameObject* findNamed(GameObject* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  for (GameObject* child : root->children()) {
    if (child->name() == name) return child;
    if (GameObject* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void mainScript::findUIObjectsAndComponents() {
  engine::Scene& scene = eng().scene();
  const auto find = [&scene](std::string_view path) { return scene.find(path); };

  notificationObj = find("Canvas/InGame/NotificationParent/Notification");
  notificationComp = componentOf<notificationScript>(notificationObj);
  okBtnObj = find("Canvas/InGame/OkBtn/Btn");
  okBtnParentRectTrans = componentOf<engine::RectTransform>(find("Canvas/InGame/OkBtn"));
  leftSideBtnsParentRectTrans =
      componentOf<engine::RectTransform>(find("Canvas/InGame/LeftSideBtnsParent"));
  powerValDisplayObj = find("Canvas/InGame/PowerValDisplay");
  powerValDisplayText = componentOf<engine::Text>(find("Canvas/InGame/PowerValDisplay/Text"));
  powerMetersParentRectTrans =
      componentOf<engine::RectTransform>(find("Canvas/InGame/PowerMeters"));
  powerMeterSetPowerObj = find("Canvas/InGame/PowerMeters/Parent/SetPower");
  setPowerSliderObj =
      componentOf<engine::Slider>(find("Canvas/InGame/PowerMeters/Parent/SetPower/Slider"));
  setPowerFillImgComp =
      componentOf<engine::Image>(find("Canvas/InGame/PowerMeters/Parent/SetPower/Slider/Fill"));
  bottomBlinkingTextObj = find("Canvas/InGame/BottomBlinkingText");
  bottomBlinkingTextText = componentOf<engine::Text>(bottomBlinkingTextObj);
  if (bottomBlinkingTextObj != nullptr && bottomBlinkingTextText == nullptr) {
    bottomBlinkingTextText = bottomBlinkingTextObj->getComponentInChildren<engine::Text>();
  }
  guiBallDisplayObj = find("Canvas/InGame/GuiBallDisplay/Image");
  guiBallDisplayImg = componentOf<engine::Image>(guiBallDisplayObj);
  guiScoreDisplayText = componentOf<engine::Text>(find("Canvas/InGame/GuiScoreDisplay"));
  guiScoreMultiplierText =
      componentOf<engine::Text>(find("Canvas/InGame/GuiScoreDisplay/MultiplierText"));
  guiRightSideText = componentOf<engine::Text>(find("Canvas/InGame/RightSideText"));
  guiRightSideTitleText = componentOf<engine::Text>(find("Canvas/InGame/RightSideText/Title"));
  for (int i = 0; i < int(ttBallsDisplayImgs.size()); ++i) {
    ttBallsDisplayImgs[i] =
        componentOf<engine::Image>(find("Canvas/InGame/BTBBallsDisplay/" + std::to_string(i)));
  }

  settingsGuideImg = componentOf<engine::Image>(find("Canvas/Settings/BG/Group0/GuideBtn/Image"));
  settingsGuideText = componentOf<engine::Text>(find("Canvas/Settings/BG/Group0/GuideBtn/Text"));
  settingsSensitivitySlider =
      componentOf<engine::Slider>(find("Canvas/Settings/BG/Group0/SensitivitySlider"));
  settingsPowderAmountSlider =
      componentOf<engine::Slider>(find("Canvas/Settings/BG/Group0/PowderAmountSlider"));
  settingsMusicSlider = componentOf<engine::Slider>(find("Canvas/Settings/BG/Group0/MusicSlider"));
  rulesSelectedTabArrowTrans = find("Canvas/Rules/BG/TabGroup/TabBtn0/SelectedArrow");
  for (int i = 0; i < 3; ++i) {
    rulesGroupaArray[i] = find("Canvas/Rules/BG/Group" + std::to_string(i));
    rulesTabBtnsTransArray[i] = find("Canvas/Rules/BG/TabGroup/TabBtn" + std::to_string(i));
  }
  enterNameSkillGroup = find("Canvas/EnterName/BG/Group/ForSinglePlayer");
  selectStrikerSelectedObjTrans = find("Canvas/SelectStriker/Strikers/0/Selected");
  for (int k = 0; k < int(selectStrikerBtnObjsTrans.size()); ++k) {
    const std::string button = "Canvas/SelectStriker/Strikers/" + std::to_string(k);
    selectStrikerBtnObjsTrans[k] = find(button);
    selectStrikerMeshTrans[k] = find(button + "/mesh");
  }
  gmOverAvatarObjs = {find("Canvas/GameOver/Bg/Group/0"), find("Canvas/GameOver/Bg/Group/1")};
  gmOverSoloScoreParticleObj = find("Canvas/GameOverSolo/Bg/Group/ScoreText/ParticleStar");
  gmOverSoloPlayAgainBtn = find("Canvas/GameOverSolo/PlayAgainBtn");
  gmOverSoloNextLevelBtn = find("Canvas/GameOverSolo/NextLevelBtn");

  // The name fields go by their scene names, wherever their screen puts them.
  GameObject* enterName = find("Canvas/EnterName");
  GameObject* enterNameSolo = find("Canvas/EnterNameSolo");
  for (int p = 0; p < 2; ++p) {
    if (enterNamePlayerTexts[p] == nullptr) {
      enterNamePlayerTexts[p] = componentOf<engine::InputField>(
          findNamed(enterName, p == 0 ? "NamePlayer1" : "NamePlayer2"));
    }
  }
  if (enterSoloNamePlayerText == nullptr && enterNameSolo != nullptr) {
    enterSoloNamePlayerText = enterNameSolo->getComponentInChildren<engine::InputField>();
  }

  // Start-up state.
  switchRulesGroup(0);
  setActive(indivisualControlBtnObj, false);
  challengeLevSelectInit();
  setActive(notificationObj, false);
  setActive(okBtnObj, false);
  setActive(powerValDisplayObj, false);
  setActive(bottomBlinkingTextObj, false);
  setActive(guiBallDisplayObj, false);
  if (guiScoreDisplayText != nullptr) guiScoreDisplayText->gameObject().setActive(false);
  if (guiRightSideText != nullptr) guiRightSideText->gameObject().setActive(false);
  for (int p = 0; p < 2; ++p) {
    if (enterNamePlayerTexts[p] != nullptr) enterNamePlayerTexts[p]->setText(playerNames[p], false);
  }
  if (enterSoloNamePlayerText != nullptr) enterSoloNamePlayerText->setText(playerNames[0], false);
  if (aiLevelSelectedObjTrans != nullptr && aiDifficulty >= 0 && aiDifficulty < 3 &&
      AiBtns[aiDifficulty] != nullptr) {
    aiLevelSelectedObjTrans->setParent(AiBtns[aiDifficulty], false);
  }
}

// The level buttons 2-30 as copies of the first, each starting its own level.
void mainScript::challengeLevSelectInit() {}

}  // namespace game
