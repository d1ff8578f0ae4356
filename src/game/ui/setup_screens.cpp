// The start-up look-up of the UI objects the game drives, and the start-up state of the
// setup screens.

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/levels/challenge_stars.h"
#include "game/main_script.h"
#include "game/set_active.h"
#include "game/ui/notification_script.h"

namespace game {

namespace {

// A null object gives a null component, so a path look-up can be passed straight in and only the
// result needs a test.
template <typename T>
T* componentOf(GameObject* object) {
  return object != nullptr ? object->getComponent<T>() : nullptr;
}

// The first descendant of root (depth first) with this name, or nullptr.
GameObject* findNamed(GameObject* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  for (GameObject* child : root->children()) {
    if (child->name() == name) return child;
    // A child's whole subtree is searched before the next sibling, so a deep match under an early
    // child wins over a direct child further along.
    if (GameObject* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

// A star earned, and one still to earn: dim but visible, so the row says "of three".
constexpr engine::Color kStarLit{0.878f, 0.541f, 0.071f, 1.0f};
constexpr engine::Color kStarDim{1.0f, 1.0f, 1.0f, 0.22f};

}  // namespace

// Fills the pointers by scene path first, because the start-up steps at the end hide objects and
// fill name fields through them. The level buttons and AiBtns are not looked up in this function;
// steps that need one of their entries are skipped while it is null.
void mainScript::findUIObjectsAndComponents() {
  engine::Scene& scene = eng().scene();
  const auto find = [&scene](std::string_view path) { return scene.find(path); };

  chalProgressText = componentOf<engine::Text>(find("Canvas/SelectChallenge/BG/Progress"));
  notificationObj = find("Canvas/InGame/NotificationParent/Notification");
  notificationComp = componentOf<notificationScript>(notificationObj);
  okBtnObj = find("Canvas/InGame/OkBtn/Btn");
  practiceButtonsObj = find("Canvas/InGame/PracticeBtns");
  replayBtnObj = find("Canvas/InGame/LeftSideBtnsParent/ReplayBtn");
  replayBarObj = find("Canvas/InGame/ReplayBar");
  replayTitleText = componentOf<engine::Text>(find("Canvas/InGame/ReplayBar/Panel/Title"));
  replaySpeedText =
      componentOf<engine::Text>(find("Canvas/InGame/ReplayBar/Panel/SpeedBtn/Label"));
  coachObj = find("Canvas/InGame/Coach");
  coachStepText = componentOf<engine::Text>(find("Canvas/InGame/Coach/Step"));
  coachText = componentOf<engine::Text>(find("Canvas/InGame/Coach/Text"));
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
  // The text may sit on the object itself or further down; its own component is preferred, and the
  // children are asked only when it has none.
  if (bottomBlinkingTextObj != nullptr && bottomBlinkingTextText == nullptr) {
    bottomBlinkingTextText = bottomBlinkingTextObj->getComponentInChildren<engine::Text>();
  }
  guiBallDisplayObj = find("Canvas/InGame/GuiBallDisplay/Image");
  guiBallDisplayImg = componentOf<engine::Image>(guiBallDisplayObj);
  guiScoreDisplayText = componentOf<engine::Text>(find("Canvas/InGame/GuiScoreDisplay"));
  guiScoreMultiplierText =
      componentOf<engine::Text>(find("Canvas/InGame/GuiScoreDisplay/MultiplierText"));
  guiRightSideText = componentOf<engine::Text>(find("Canvas/InGame/RightSideText"));
  ruleSetChoiceText =
      componentOf<engine::Text>(find("Canvas/EnterName/BG/Group/RuleSet/RuleSetBtn/Label"));
  strokeTimerChoiceObj = find("Canvas/EnterName/BG/Group/RuleSet/TimerBtn");
  strokeTimerChoiceText =
      componentOf<engine::Text>(find("Canvas/EnterName/BG/Group/RuleSet/TimerBtn/Label"));
  strokeRingImg = componentOf<engine::Image>(find("Canvas/InGame/GuiBallDisplay/Image/StrokeRing"));
  findScoreboard();
  showRuleSetChoice();
  guiRightSideTitleText = componentOf<engine::Text>(find("Canvas/InGame/RightSideText/Title"));
  for (int i = 0; i < int(ttBallsDisplayImgs.size()); ++i) {
    ttBallsDisplayImgs[i] =
        componentOf<engine::Image>(find("Canvas/InGame/BTBBallsDisplay/" + std::to_string(i)));
  }

  settingsGuideImg = componentOf<engine::Image>(find("Canvas/Settings/BG/Group0/GuideBtn/Image"));
  settingsGuideText = componentOf<engine::Text>(find("Canvas/Settings/BG/Group0/GuideBtn/Text"));
  settingsGuideHint = componentOf<engine::Text>(find("Canvas/Settings/BG/Group0/GuideBtn/Hint"));
  settingsPatternsText =
      componentOf<engine::Text>(find("Canvas/Settings/BG/Group0/PatternsBtn/Label"));
  settingsTextSizeText =
      componentOf<engine::Text>(find("Canvas/Settings/BG/Group0/TextSizeBtn/Label"));
  settingsSensitivitySlider =
      componentOf<engine::Slider>(find("Canvas/Settings/BG/Group0/SensitivitySlider"));
  settingsPowderAmountSlider =
      componentOf<engine::Slider>(find("Canvas/Settings/BG/Group0/PowderAmountSlider"));
  settingsMusicSlider = componentOf<engine::Slider>(find("Canvas/Settings/BG/Group0/MusicSlider"));
  settingsRoomToggle = componentOf<engine::Toggle>(find("Canvas/Settings/BG/Group0/RoomToggle"));
  for (int p = 0; p < 2; ++p) {
    const std::string index = std::to_string(p);
    settingsControlTexts[p] =
        componentOf<engine::Text>(find("Canvas/Settings/BG/Group0/ControlBtn" + index + "/Label"));
    settingsHandTexts[p] =
        componentOf<engine::Text>(find("Canvas/Settings/BG/Group0/HandBtn" + index + "/Label"));
  }
  pauseStatsTextComp = componentOf<engine::Text>(find("Canvas/Pause/BG/StatusText"));
  // The order fixes which statistic each index of statsValueTexts stands for: index 2 is the
  // CoinsPocketed value. The loop is bounded by statsValueTexts, so that array must not grow past
  // the number of names here.
  const char* const statsRows[] = {"GamesPlayed", "GamesWon",  "CoinsPocketed",
                                   "TimePlayed",  "BestScore", "TimesOpened"};
  for (std::size_t i = 0; i < statsValueTexts.size(); ++i) {
    statsValueTexts[i] = componentOf<engine::Text>(
        find(std::string("Canvas/Stats/BG/Group/") + statsRows[i] + "/Value"));
  }
  rulesSelectedTabArrowTrans = find("Canvas/Rules/BG/TabGroup/TabBtn0/SelectedArrow");
  for (int i = 0; i < int(rulesGroupaArray.size()); ++i) {
    rulesGroupaArray[i] = find("Canvas/Rules/BG/Group" + std::to_string(i));
    rulesTabBtnsTransArray[i] = find("Canvas/Rules/BG/TabGroup/TabBtn" + std::to_string(i));
  }
  enterNameSkillGroup = find("Canvas/EnterName/BG/Group/ForSinglePlayer");
  // The loop counts to totalCueCount without asking the array, so selectCueOwnerTexts must have at
  // least that many entries.
  for (int c = 0; c < totalCueCount; ++c) {
    selectCueOwnerTexts[c] =
        componentOf<engine::Text>(find("Canvas/SelectCue/BG/Cues/" + std::to_string(c) + "/Owner"));
  }
  for (int k = 0; k < int(selControlBtnObjs.size()); ++k) {
    selControlBtnObjs[k] = find("Canvas/SelectControl/BG/SchemeBtn" + std::to_string(k));
    // Only one marker is held. It is taken from the first button that has a "Selected" child, and
    // a marker already held is kept.
    if (selControlSelectedObj == nullptr && selControlBtnObjs[k] != nullptr) {
      selControlSelectedObj = selControlBtnObjs[k]->child("Selected");
    }
  }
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
  // The range tests come before AiBtns is indexed, so an aiDifficulty outside the array, or a
  // missing button, leaves the marker where it is.
  if (aiLevelSelectedObjTrans != nullptr && aiDifficulty >= 0 && aiDifficulty < int(AiBtns.size()) &&
      AiBtns[aiDifficulty] != nullptr) {
    aiLevelSelectedObjTrans->setParent(AiBtns[aiDifficulty], false);
  }
}

// The level buttons 2-30 as copies of the first, each starting its own level.
void mainScript::challengeLevSelectInit() {
  // The button of level 1, at index 0, is the template and must be in the array before this runs.
  // Without it no copies are made and no handlers are set.
  GameObject* first = chalSelLevelBtnsArray[0];
  if (chalSelLevelBtnsParentTrans == nullptr && first != nullptr) {
    chalSelLevelBtnsParentTrans = first->parent();
  }
  chalSelLevelBtnsParentRectTrans = componentOf<engine::RectTransform>(chalSelLevelBtnsParentTrans);
  if (first == nullptr) return;
  addLevelButtonListener(first, 0);
  // Made once: a second set-up keeps the copies it finds.
  for (int i = 1; i < TOTAL_CHALLENGE_LEVELS && copyLevelButton; ++i) {
    // An empty entry is filled here, and the loop does not run at all without copyLevelButton, so
    // the button used below is never null.
    if (chalSelLevelBtnsArray[i] == nullptr) {
      GameObject& copy = copyLevelButton(*first, i);
      if (chalSelLevelBtnsParentTrans != nullptr && copy.parent() != chalSelLevelBtnsParentTrans) {
        copy.setParent(chalSelLevelBtnsParentTrans, false);
      }
      chalSelLevelBtnsArray[i] = &copy;
    }
    GameObject* button = chalSelLevelBtnsArray[i];
    // The number is expected on the first child. The emptiness test must come first, because
    // front() on an empty container is undefined. Index 4 gets the text "5".
    if (!button->children().empty()) {
      if (auto* number = button->children().front()->getComponent<engine::Text>()) {
        number->setText(std::to_string(i + 1));
      }
    }
    addLevelButtonListener(button, i);
  }
  // The copies were made with the template's lock; level 1 is always open.
  setActive(first->child("Lock"), false);
}

// Gives a button the action that starts level val, counted from 0. The lock is tested when the tap
// comes, so a level opened later needs no new handler: with curChallengeLevel 4, val 4 starts and
// val 5 does nothing. The handler keeps this, so the controller must live as long as the button
// can be tapped.
void mainScript::addLevelButtonListener(GameObject* btn, int val) {
  auto* button = componentOf<engine::Button>(btn);
  if (button == nullptr) return;
  // Assigned rather than added, so running the set-up again replaces the handler and a tap still
  // starts the level once.
  button->onClick = [this, val] {
    // A locked level ignores the tap, without even the click.
    if (val > curChallengeLevel) return;
    playButtonClickSound();
    startChallengeLevel(val);
  };
}

// Brings locks, stars and the progress line in step with curChallengeLevel and the store, so it
// must run after that level is set, as in goToChallengeSelect.
void mainScript::refreshChalLevelSelectUI() {
  for (int i = 1; i < TOTAL_CHALLENGE_LEVELS; ++i) {
    // With curChallengeLevel 3 the locks of indexes 1 to 3 are hidden; index 0 was opened by
    // challengeLevSelectInit.
    if (i <= curChallengeLevel && chalSelLevelBtnsArray[i] != nullptr) {
      setActive(chalSelLevelBtnsArray[i]->child("Lock"), false);
    }
  }
  int cleared = 0;
  for (int i = 0; i < TOTAL_CHALLENGE_LEVELS; ++i) {
    const int stars = challengeStars::shown(store(), i, curChallengeLevel);
    // Counted before the row is looked for, so a cleared level still counts when its button or
    // star row is missing.
    if (stars > 0) ++cleared;
    GameObject* row = chalSelLevelBtnsArray[i] != nullptr ? chalSelLevelBtnsArray[i]->child("Stars")
                                                          : nullptr;
    if (row == nullptr) continue;
    setActive(row, stars > 0);
    for (int s = 0; s < challengeStars::kMaxStars; ++s) {
      if (auto* star = componentOf<engine::Image>(row->child("Star" + std::to_string(s)))) {
        star->color = s < stars ? kStarLit : kStarDim;
      }
    }
  }
  if (chalProgressText != nullptr) {
    chalProgressText->setText(std::to_string(cleared) + " of " +
                              std::to_string(TOTAL_CHALLENGE_LEVELS) + " cleared");
  }
}

// The double remainder keeps the column within 0 to 9 even for a negative level: -1 % 10 is -1 in
// C++, and (-1 + 10) % 10 is 9.
float mainScript::chalLevelStripX(int level) {
  // Ten levels a row, 160 units a column: from the fifth column on, the strip slides so
  // the level's column starts halfway across the window.
  const int column = ((level % 10) + 10) % 10;
  // The formula would give 0 at column 3 as well, so the strip moves on evenly from its resting
  // place: column 4 gives 480 - 640 = -160 and column 9 gives -960. Level 14 is in column 4 and
  // gets -160 too.
  return column >= 4 ? 480.0f - 160.0f * float(column) : 0.0f;
}

void mainScript::goToChallengeSelect() {
  switchScreen("SelectChallenge");
  setGameMode(CHALLENGES);
  setModeType(SOLO);
  gameNameTargetPos = 1.0f;
  const int stored = store().getInt("curChallengeLevel", 0);
  // A value outside the level range falls back to 0, the first level, not to the nearest valid
  // one, so the refresh and the strip below get a valid index.
  curChallengeLevel = stored >= 0 && stored < TOTAL_CHALLENGE_LEVELS ? stored : 0;
  refreshChalLevelSelectUI();
  if (chalSelLevelBtnsParentRectTrans != nullptr) {
    chalSelLevelBtnsParentRectTrans->anchoredPosition.x = chalLevelStripX(curChallengeLevel);
  }
}

// Accepts player index 0 or 1 and ignores other values. avatarPlayerToChoose carries the index
// over to onAvatarSelected, whose argument is only the picture.
void mainScript::goToSelectAvatar(int val) {
  if (val < 0 || val > 1) return;
  avatarPlayerToChoose = val;
  savePlayersData();
  if (selectAvatarTitleText != nullptr) {
    selectAvatarTitleText->setText("Choose Avatar [ " + playerNames[val] + " ]");
  }
  switchScreen("SelectAvatar");
}

// Sets the picture, and an untyped name with it, for the player that goToSelectAvatar remembered.
// The refusals come before any change, so an index out of range or a picture already taken leaves
// the player as it was.
void mainScript::onAvatarSelected(int val) {
  if (val < 0 || val >= int(avatarNames.size())) return;
  const int p = avatarPlayerToChoose == 1 ? 1 : 0;
  const bool solo = modeType == SOLO;
  // 1 - p is the other player: 1 for p 0 and 0 for p 1. The solo modes skip this test, so the
  // other player's picture blocks nothing there.
  if (!solo && val == chosenAvatar[1 - p]) {
    messageBoxOk("THIS AVTAR IS ALREADY CHOSEN BY YOUR OPPONENT. PLEASE CHOOSE ANOTHER ONE.", "");
    return;
  }
  // The widgets of this player: on the two-player screen its own (the first in the solo
  // modes), and on the solo screen too for player 1.
  const int field = solo ? 0 : p;
  const bool onSoloScreen = solo || p == 0;

  // A name nobody typed follows the picture; a typed name stays.
  const int current = chosenAvatar[p];
  // The bounds test guards the look-up of the current picture's name. This must be worked out
  // while chosenAvatar still holds the old picture: going from picture 2 to 5, a name equal to
  // avatarNames[2] becomes avatarNames[5].
  const bool defaultName =
      current >= 0 && current < int(avatarNames.size()) && playerNames[p] == avatarNames[current];
  if (playerNames[p].empty() || defaultName) {
    playerNames[p] = avatarNames[val];
    if (enterNamePlayerTexts[field] != nullptr) {
      enterNamePlayerTexts[field]->setText(playerNames[p], false);
    }
    if (onSoloScreen && enterSoloNamePlayerText != nullptr) {
      enterSoloNamePlayerText->setText(playerNames[p], false);
    }
  }

  chosenAvatar[p] = val;
  // val was checked against avatarNames only, so avatarTexArray must have at least as many
  // entries.
  if (enterNameAvatars[field] != nullptr) enterNameAvatars[field]->sprite = avatarTexArray[val];
  if (onSoloScreen && enterSoloNameAvatarImg != nullptr) {
    enterSoloNameAvatarImg->sprite = avatarTexArray[val];
  }
  // Kept at once, so a restart before the next match still finds the choice.
  savePlayersData();
  switchScreen(solo ? "EnterNameSolo" : "EnterName");
  playButtonClickSound();
}

// The difficulty is set even when the marker or the button is missing; only the move of the marker
// depends on them.
void mainScript::onAiLevelSelected(int val) {
  if (val < 0 || val >= int(AiBtns.size())) return;
  aiDifficulty = val;
  if (aiLevelSelectedObjTrans != nullptr && AiBtns[val] != nullptr) {
    aiLevelSelectedObjTrans->setParent(AiBtns[val], false);
  }
}

// The screen is switched first, so it opens even when a missing marker or an index out of range
// ends the function early.
void mainScript::goToStrikerSelect() {
  switchScreen("SelectStriker");
  if (selectStrikerSelectedObjTrans == nullptr) return;
  if (selectedStriker < 0 || selectedStriker >= int(selectStrikerBtnObjsTrans.size())) return;
  if (GameObject* button = selectStrikerBtnObjsTrans[selectedStriker]) {
    selectStrikerSelectedObjTrans->setParent(button, false);
  }
}

// val is checked against strikerInGameMeshesArray alone, yet it also indexes the two name-screen
// mesh arrays and the button array, so these must be at least as long.
void mainScript::onStrikerSelected(int val) {
  if (val < 0 || val >= int(strikerInGameMeshesArray.size())) return;
  const auto showSkin = [this](int k, bool shown) {
    if (k < 0 || k >= int(strikerInGameMeshesArray.size())) return;
    setActive(strikerInGameMeshesArray[k], shown);
    setActive(strikerEnterNameMeshesArray[k], shown);
    setActive(strikerEnterNameSoloMeshesArray[k], shown);
  };
  // Hide before show: when the same striker is chosen again, the opposite order would leave it
  // hidden.
  showSkin(selectedStriker, false);
  selectedStriker = val;
  showSkin(selectedStriker, true);
  if (selectStrikerSelectedObjTrans != nullptr && selectStrikerBtnObjsTrans[val] != nullptr) {
    selectStrikerSelectedObjTrans->setParent(selectStrikerBtnObjsTrans[val], false);
  }
  store().setInt("selectedStriker", selectedStriker);
}

// Gives both players the same scheme, in memory only; onClickSelControlContinue stores it. The
// value is cast straight to CONTROLS, so the schemes have to stay consecutive from SET_POWER to
// DRAG_CUE.
void mainScript::onClickSelControlBtns(int val) {
  if (val < SET_POWER || val > DRAG_CUE) return;
  controlMode = {CONTROLS(val), CONTROLS(val)};
}

void mainScript::onClickSelControlContinue() {
  engine::Store& s = store();
  s.setInt("controlMode0", controlMode[0]);
  s.setInt("controlMode1", controlMode[1]);
  if (!userSelControlDone) {
    userSelControlDone = true;
    s.setInt("userSelControlDone", 1);
  }
  showSettingsCaptions();
  // Before a match the help follows the choice; from a paused match the player goes
  // straight back to the match's menu.
  switchScreen(bGamePaused ? "Pause" : "Help");
}

void mainScript::goToIndivisualControlSelection() {
  goToSettings();
  // Set after goToSettings, so the flag ends up true whatever that call does to it.
  cameFromEnterNameToSettings = true;
}

}  // namespace game
