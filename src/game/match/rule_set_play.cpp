// The rule set in play: its choice, its score line, and the next board of a series.

#include <algorithm>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

// Steps to the next rule set and wraps from the last back to the first, with ruleSetNames giving
// the number of sets.
void mainScript::cycleRuleSet() { setRuleSet((int(ruleSet) + 1) % int(ruleSetNames.size())); }

void mainScript::showRuleSetChoice() {
  if (ruleSetChoiceText != nullptr) {
    ruleSetChoiceText->setText("RULES: " + ruleSetNames[std::size_t(ruleSet)]);
  }
  // The stroke timer belongs to the official rules alone.
  setActive(strokeTimerChoiceObj, ruleSet == OFFICIAL_RULES);
  if (strokeTimerChoiceText != nullptr) {
    // A strokeTimer of 0 means no limit, which strokeTimerStage also relies on.
    strokeTimerChoiceText->setText(strokeTimer == 0 ? std::string("TIMER: OFF")
                                                    : "TIMER: " + std::to_string(strokeTimer) + " S");
  }
}

// Accepts only a value listed in kStrokeTimerChoices; any other leaves the setting, the store and
// the label as they were.
void mainScript::setStrokeTimer(int seconds) {
  const auto& choices = rules::kStrokeTimerChoices;
  if (std::find(choices.begin(), choices.end(), seconds) == choices.end()) return;
  strokeTimer = seconds;
  store().setInt("strokeTimer", seconds);
  showRuleSetChoice();
}

void mainScript::cycleStrokeTimer() {
  const auto& choices = rules::kStrokeTimerChoices;
  const auto at = std::find(choices.begin(), choices.end(), strokeTimer);
  // The last choice wraps to the first, and so does a current value that is not in the list, so
  // setStrokeTimer is handed a listed value.
  const auto next = at == choices.end() || at + 1 == choices.end() ? choices.begin() : at + 1;
  setStrokeTimer(*next);
}

// Times one stroke across repeated calls through strokeTimerStartedAt, where a negative value
// means no stroke is being timed. Once any condition for running fails, the elapsed time is
// dropped, and the next stroke gets the full limit.
void mainScript::strokeTimerStage() {
  // In single player only player 1 is timed; in the other modes both players are.
  const bool personToMove = modeType != SINGLE_PLAYER || currentTurn == PLAYER_1;
  const bool running = gameMode == CLASSIC && ruleSet == OFFICIAL_RULES && strokeTimer > 0 &&
                       tossDone && ballIsStanding && !aiPlaying && personToMove &&
                       !scheduleGameCompleteAfterNotif;
  if (!running) {
    strokeTimerStartedAt = -1.0f;
    if (strokeRingImg != nullptr) strokeRingImg->gameObject().setActive(false);
    return;
  }
  const float now = eng().clock().time();
  if (strokeTimerStartedAt < 0.0f) strokeTimerStartedAt = now;
  // With a limit of 20 started at 100, a clock at 115 leaves 5, and the ring is a quarter full.
  const float left = float(strokeTimer) - (now - strokeTimerStartedAt);
  if (strokeRingImg != nullptr) {
    strokeRingImg->gameObject().setActive(true);
    strokeRingImg->fillAmount = engine::clamp(left / float(strokeTimer), 0.0f, 1.0f);
  }
  if (left > 0.0f) return;

  // The stroke is lost: the turn passes as after a shot that pocketed nothing.
  strokeTimerStartedAt = -1.0f;
  bBallInHand = false;
  showGuideWithType(NO);
  toggleSelectedCue(false);
  showPowerMeter(false);
  hideBottomBlinkingText();
  // Comes before the effects, while currentTurn still names the player who ran out of time.
  scoreboardFoul(currentTurn, "STROKE TIME UP");
  applyEffects(rules::strokeTimeUp(*this, currentTurn));
  armNextTurn(true);
}

std::string mainScript::scoreLineText() const {
  // Board points are left out under the official rules because officialBoardWon has already added
  // them to matchPoints: 10 plus a board of 7 is stored as 17, and adding the board again would
  // show 24.
  return std::to_string(matchPoints[0] + (ruleSet == FREESTYLE_RULES ? boardPoints[0] : 0)) +
         "  :  " + std::to_string(matchPoints[1] + (ruleSet == FREESTYLE_RULES ? boardPoints[1] : 0));
}

void mainScript::showScoreLine() {
  if (gameMode == TIME_TRIAL) return;  // the clock has the place
  const bool shown = rules::hasPoints(*this);
  if (guiRightSideText == nullptr) return;
  guiRightSideText->gameObject().setActive(shown && !scoreLineCrowded());
  if (!shown) return;
  // Freestyle counts one board as it goes; the official series adds up its boards.
  guiRightSideText->setText(scoreLineText());
  if (guiRightSideTitleText != nullptr) {
    guiRightSideTitleText->setText(ruleSet == OFFICIAL_RULES
                                       ? "BOARD " + std::to_string(boardNumber)
                                       : std::string("POINTS"));
  }
}

void mainScript::startNextBoard(TURN breaker) {
  // Racked afresh; the breaker's striker waits on its baseline for the opening break.
  activateBalls(true);
  setActive(rackRotateTouchTriggerObj, true);
  if (cueBallObj != nullptr) {
    // The model is detached while the body moves, then attached again, so it keeps its place in
    // the world instead of jumping to the baseline with the body.
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(nullptr, true);
    cueBallObj->setPosition(baselineCentre(breaker));
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(cueBallObj, true);
  }
  // Any leftover speed would carry the striker off the baseline.
  if (cueBallRigidbody != nullptr) cueBallRigidbody->setVelocity(Vector3(0.0f));
  resetCueAndCamDirection();
  showScoreLine();
}

}  // namespace game
