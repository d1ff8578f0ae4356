// Starting a match: the mode choices, the name check, the starting places, the reset of
// the match fields, the heads-up display of the mode, the announcement and the moment
// play goes live.

#include <charconv>
#include <string>

#include "engine/physics/collider.h"
#include "engine/core/std_compat.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/opponent/expert_search.h"
#include "game/set_active.h"
#include "game/match/coins_coming_anim.h"
#include "game/ui/notification_script.h"

namespace game {

namespace {

void setTextShown(engine::Text* text, bool shown) {
  if (text != nullptr) text->gameObject().setActive(shown);
}

bool isBlank(std::string_view name) {
  return name.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

}  // namespace

std::string mainScript::multiplierText(float multiplier) {
  char digits[32];
  const auto result = engine::floatToChars(digits, digits + sizeof digits, multiplier);
  // Appended piece by piece: GCC 12 warns falsely about "x" + a string at -O3.
  std::string text = "x";
  text.append(digits, result.ptr);
  return text;
}

void mainScript::setGameMode(int val) {
  // Only the four modes exist; any other value from a button or a script is ignored.
  if (val < CLASSIC || val > PRACTICE) return;
  gameMode = GAME_MODE(val);
  if (enterSoloNameTitle == nullptr) return;
  if (val == TIME_TRIAL) enterSoloNameTitle->setText("Game Options - Time Trial");
  if (val == PRACTICE) enterSoloNameTitle->setText("Game Options - Practice");
}

void mainScript::setRuleSet(int val) {
  // Only the four rule sets exist; any other value is ignored.
  if (val < CLASSIC_RULES || val > NO_QUEEN_RULES) return;
  ruleSet = RULE_SET(val);
  store().setInt("ruleSet", val);
  showRuleSetChoice();
}

void mainScript::setModeType(int val) {
  if (val < SINGLE_PLAYER || val > SOLO) return;
  modeType = MODE_TYPE(val);
  setActive(enterNameBottomGroupParent, val == SINGLE_PLAYER);
}

// Only an unlocked level starts: curChallengeLevel holds the highest unlocked index here.
void mainScript::startChallengeLevel(int val) {
  // No level below the first exists; a script's negative index changes nothing.
  if (val < 0 || curChallengeLevel < val) return;
  curChallengeLevel = val;
  startNewGame();
}

void mainScript::startNewGame() {
  eng().scheduler().cancelInvoke("guiBallDisplay8BallInvoke");
  setMenuMusicVol();
  startGame();
}

void mainScript::startGame() {
  engine::Engine& e = eng();

  // Names from a name screen: saved first, then checked.
  if (curScreen == "EnterName" || curScreen == "EnterNameSolo") {
    savePlayersData();
    if (isBlank(playerNames[0]) || isBlank(playerNames[1])) {
      messageBoxOk(
          modeType == SOLO ? "Please enter the player name." : "Please enter the player names.",
          "");
      return;
    }
  }
  // Against the computer, player 2 is marked as the computer (once).
  if (modeType == SINGLE_PLAYER && playerNames[1].find("[ CPU ]") == std::string::npos) {
    playerNames[1] += " [ CPU ]";
  }
  // A new match has no last shot to replay.
  endReplay();
  shotRecording.clear();
  e.clock().setTimeScale(1.0f);

  // The striker waits right of centre on player 1's baseline.
  const Vector3 strikerStart = CUEBALL_START_POS + Vector3(4.5f, 0.0f, 0.0f);
  if (cueBallObj != nullptr) cueBallObj->setPosition(strikerStart);
  if (cueBallRigidbody != nullptr) {
    // A break interrupted by the restart left the striker held.
    if (strikerHeld) cueBallRigidbody->setConstraints(strikerHeldConstraints);
    strikerHeld = false;
    cueBallRigidbody->setVelocity(Vector3(0.0f));
    cueBallRigidbody->setAngularVelocity(Vector3(0.0f));
    cueBallRigidbody->setFreezePositionY(true);
  }
  // A match that ended mid-shot left the striker solid, where it would shove a coin laid
  // under its start spot; it waits as a trigger, as between shots.
  if (cueBallCollider != nullptr) cueBallCollider->setTrigger(true);
  if (cueParentObjTransform != nullptr) cueParentObjTransform->setPosition(strikerStart);
  setActive(cueBallMeshObj, true);
  strikerVerticalAnimTarget = 0.0f;
  cueBallPosOnHit = cueBallObj != nullptr ? cueBallObj->position() : strikerStart;
  setActive(rackRotateTouchTriggerObj, true);

  // The match fields.
  bGamePaused = false;
  bGameOver = false;
  tossDone = false;
  aiPlaying = false;
  ballIsStanding = false;
  bRotatingRack = false;
  bBallInHand = false;
  bChallengeWon = false;
  firstBallTouched = false;
  cueBallPotted = false;
  curQueenState = ON_BOARD;
  strikerPlaceble = true;
  setActive(golaErrorObj, false);
  strikeCount = 0;
  ballsPottedCount = 0;
  currentTurn = PLAYER_1;
  ballsAssignment = {WHITE, BLACK};
  ballsPottedArray = {0, 0};
  ballPottedInThisTurn = true;
  rules::beginMatch(*this);

  // Nothing of the shot controls shows before the announcement has finished.
  setActive(okBtnObj, false);
  setActive(powerValDisplayObj, false);
  showPowerMeter(false);
  hideBottomBlinkingText();
  toggleSelectedCue(false);
  showGuideWithType(NO);
  setActive(ballInHandIndicatorObj, false);
  setActive(guiBallDisplayObj, false);

  // The heads-up display of the mode.
  if (gameMode == PRACTICE) practiceCurRackNum = 0;
  const bool timeTrial = gameMode == TIME_TRIAL;
  if (timeTrial) {
    ttCurrentTime = TIME_TRIAL_TOTAL_TIME;
    ttScoreMultiplier = 1.0f;
    ttBackToBackPots = 0;
    ttCurrentRackNum = 0;
    scoreValue = 0;
    for (engine::Image* slot : ttBallsDisplayImgs) {
      if (slot != nullptr) slot->gameObject().setActive(true);
    }
    emptyStreakSlots();
    if (guiScoreDisplayText != nullptr) guiScoreDisplayText->setText(std::to_string(scoreValue));
    if (guiScoreMultiplierText != nullptr) {
      guiScoreMultiplierText->setText(multiplierText(ttScoreMultiplier));
    }
    ttClockShownSeconds = std::numeric_limits<int>::min();
    showTimeTrialClock(ttCurrentTime);
    if (guiRightSideTitleText != nullptr) guiRightSideTitleText->setText("TIME");
  } else {
    for (engine::Image* slot : ttBallsDisplayImgs) {
      if (slot != nullptr) slot->gameObject().setActive(false);
    }
  }
  setTextShown(guiScoreDisplayText, timeTrial);
  setTextShown(guiScoreMultiplierText, timeTrial);
  setTextShown(guiRightSideText, timeTrial);
  showScoreLine();

  // Nothing left over from an earlier match may fire in this one.
  setActive(notificationObj, false);
  notificationScript::notifText.clear();
  scheduleGameCompleteAfterNotif = false;
  e.scheduler().cancelInvoke();
  // A search still running for the last match has nothing left to plan for.
  if (expertPlanner) expertPlanner->cancel();
  expertPlanPlaced = false;

  // The rack, the turn indicator, the aim, the match screen, and the announcement in two
  // seconds.
  activateBalls(true);
  // The trigger reports overlaps only between shots, so a layout with a coin under the
  // start spot is looked for now.
  refreshStrikerPlaceable();
  if (gameMode == CLASSIC) {
    e.scheduler().cancelInvoke("guiBallDisplay8BallInvoke");
    e.scheduler().invokeRepeating("guiBallDisplay8BallInvoke", 1.0f, 0.5f);
  }
  resetCueAndCamDirection();
  switchScreen("InGame");
  e.scheduler().cancelInvoke("doToss");
  e.scheduler().invoke("doToss", 2.0f);
}

void mainScript::doToss() {
  currentTurn = PLAYER_1;
  switch (gameMode) {
    case CLASSIC:
      showNotification(playerNames[0] + " will break first.", 4.0f);
      break;
    case CHALLENGES:
      showNotification("Pocket the Black Coins", 5.0f);
      break;
    case PRACTICE:
      showNotification("Practice (Free Play Mode)", 5.0f);
      break;
    case TIME_TRIAL:
      showNotification("Time Trial Start", 5.0f);
      break;
  }
  switchControls();
}

void mainScript::gameStartAfterToss() {
  onClickPlaceCueOkBtn();
  tossDone = true;
  ttGameStartTime = int(eng().clock().time());
}

void mainScript::activateBalls(bool val) {
  if (!val) {
    for (GameObject* piece : ballsArray) setActive(piece, false);
    return;
  }
  const auto place = [this](int k, const Vector3& position) {
    GameObject* piece = ballsArray[k];
    if (piece == nullptr) return;
    piece->setActive(true);
    piece->setPosition(position);
    if (engine::Rigidbody* body = ballsRigidbodyArray[k]) {
      body->setVelocity(Vector3(0.0f));
      body->setFreezePositionY(true);
    }
  };
  rules::beginRack(*this);
  if (gameMode == CHALLENGES) {
    for (GameObject* piece : ballsArray) setActive(piece, false);
    layChallengeLevel();
  } else {
    if (guiBallDisplayImg != nullptr) guiBallDisplayImg->sprite = guiBallsTex[0];
    for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) place(k, ballPositions[k]);
    // Her spot stays empty when the rules play without her.
    if (!rules::rackHasQueen(*this)) setActive(ballsArray[rules::kQueen], false);
  }
  startCoinsFlyIn();
}

// The run goes on: the queen state, tossDone, the clock and the time-trial score are kept.
void mainScript::replaceAllBalls() {
  strikeCount = 0;
  ballsPottedCount = 0;
  ballsPottedArray = {0, 0};
  ballsAssignment = {WHITE, BLACK};
  setActive(rackRotateTouchTriggerObj, true);
  if (!aiPlaying) {
    showGuideWithType(guideType);
    toggleSelectedCue(true);
    showPowerMeter(true);
  }
  activateBalls(true);
}

void mainScript::setAllBallKinematic(bool val, int exception) {
  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    if (k == exception) continue;
    GameObject* piece = ballsArray[std::size_t(k)];
    engine::Rigidbody* body = ballsRigidbodyArray[std::size_t(k)];
    // A pocketed piece is inactive and keeps its flag until it is back on the board.
    if (piece == nullptr || body == nullptr || !piece->activeSelf()) continue;
    body->setKinematic(val);
  }
}

// The fly-in of the rack: meshes thrown out to the four quadrants, then released home
// 0.05 s apart, queen first, by the repeating call "coinsComingStartAnimInvoke".
void mainScript::startCoinsFlyIn() {
  engine::Random& random = eng().random();
  for (GameObject* mesh : ballsInnerMeshArray) {
    if (mesh == nullptr) continue;
    const float a = float(random.range(5, 11));
    const float c = float(random.range(5, 11));
    const float s1 = float(2 * random.range(1, 3) - 3);
    const float s2 = float(2 * random.range(1, 3) - 3);
    mesh->setPosition({a * s1, 4.1f, c * s2});
  }
  coinsComingIndexAnim = TOTAL_BALLS_COUNT - 1;
  eng().scheduler().cancelInvoke("coinsComingStartAnimInvoke");
  eng().scheduler().invokeRepeating("coinsComingStartAnimInvoke", 0.0f, 0.05f);
}

void mainScript::coinsComingStartAnimInvoke() {
  if (coinsComingIndexAnim < 0) {
    eng().scheduler().cancelInvoke("coinsComingStartAnimInvoke");
    return;
  }
  if (GameObject* mesh = ballsInnerMeshArray[std::size_t(coinsComingIndexAnim)]) {
    if (auto* glide = mesh->getComponent<coinsComingAnim>()) glide->setEnabled(true);
  }
  --coinsComingIndexAnim;
  if (coinsComingIndexAnim < 0) eng().scheduler().cancelInvoke("coinsComingStartAnimInvoke");
}

void mainScript::showTimeTrialClock(int remaining) {
  if (remaining == ttClockShownSeconds) return;
  ttClockShownSeconds = remaining;
  if (guiRightSideText != nullptr) guiRightSideText->setText(formatInGameTime(remaining));
}

}  // namespace game
