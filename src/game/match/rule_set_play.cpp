// The rule set in play: its choice, its score line, and the next board of a series.

#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

void mainScript::cycleRuleSet() { setRuleSet((int(ruleSet) + 1) % int(ruleSetNames.size())); }

void mainScript::showRuleSetChoice() {
  if (ruleSetChoiceText != nullptr) {
    ruleSetChoiceText->setText("RULES: " + ruleSetNames[std::size_t(ruleSet)]);
  }
}

std::string mainScript::scoreLineText() const {
  return std::to_string(matchPoints[0] + (ruleSet == FREESTYLE_RULES ? boardPoints[0] : 0)) +
         "  :  " + std::to_string(matchPoints[1] + (ruleSet == FREESTYLE_RULES ? boardPoints[1] : 0));
}

void mainScript::showScoreLine() {
  if (gameMode == TIME_TRIAL) return;  // the clock has the place
  const bool shown = rules::hasPoints(*this);
  if (guiRightSideText == nullptr) return;
  guiRightSideText->gameObject().setActive(shown);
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
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(nullptr, true);
    cueBallObj->setPosition(baselineCentre(breaker));
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(cueBallObj, true);
  }
  if (cueBallRigidbody != nullptr) cueBallRigidbody->setVelocity(Vector3(0.0f));
  resetCueAndCamDirection();
  showScoreLine();
}

}  // namespace game
