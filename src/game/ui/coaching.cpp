// The first match's tips on the match HUD: which tip is shown, what finishes it, and the
// finished tips kept in the store. The tips read the match and never act on it: no touch is
// taken, no timer scheduled, no random number drawn.

#include <array>
#include <string>

#include "engine/app/event_log.h"
#include "engine/ui/text.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

namespace {

constexpr const char* kStoreKey = "coachTipsDone";

constexpr std::array<const char*, FirstMatchCoach::STEP_COUNT> kStepNames = {
    "TIP 1 OF 3: PLACE", "TIP 2 OF 3: AIM", "TIP 3 OF 3: SHOOT"};

// The third tip says how this player's power scheme strikes.
const char* tipText(int step, int scheme) {
  switch (step) {
    case FirstMatchCoach::PLACE:
      return "Touch the striker and slide it along your baseline to place it.";
    case FirstMatchCoach::AIM:
      return "Swipe left or right on the board to turn your aim (or the LEFT and RIGHT keys).";
    default:
      break;
  }
  switch (scheme) {
    case mainScript::POWER_FLICK:
      return "Push the power slider up, then flick it back down to strike.";
    case mainScript::DRAG_CUE:
      return "Touch the cue behind the striker, pull it back and stroke it forward.";
    default:
      return "Set the power on the slider, then press STRIKE.";
  }
}

}  // namespace

void mainScript::coachingStage() {
  const bool humanTurn = modeType != SINGLE_PLAYER || currentTurn == PLAYER_1;
  CoachView view;
  view.humanToShoot = curScreen == "InGame" && tossDone && ballIsStanding && !aiPlaying &&
                      humanTurn && !bGamePaused && !bGameOver && !screenChangePending();
  view.holdingStriker = bBallInHand;
  view.aimYaw = inputToRotTarget.x;
  view.strikeCount = strikeCount;
  if (firstMatchCoach.observe(view)) {
    store().setInt(kStoreKey, firstMatchCoach.doneMask());
    engine::EventLog& log = eng().eventLog();
    if (log.enabled()) {
      log.begin("coachTip").field("done", firstMatchCoach.doneMask());
      log.commit();
    }
  }
  // Shown while the player may act on it, and while the striker is in hand for the first.
  const bool canShow = view.humanToShoot || (bBallInHand && !aiPlaying && ballIsStanding);
  showCoachStep(canShow ? firstMatchCoach.shownStep() : -1);
}

void mainScript::showCoachStep(int step) {
  const int scheme = int(controlMode[currentTurn]);
  if (step == coachShownStep && (step != FirstMatchCoach::STRIKE || scheme == coachShownScheme)) {
    return;
  }
  coachShownStep = step;
  coachShownScheme = scheme;
  if (step < 0 || step >= FirstMatchCoach::STEP_COUNT) {
    setActive(coachObj, false);
    return;
  }
  if (coachStepText != nullptr) coachStepText->setText(kStepNames[std::size_t(step)]);
  if (coachText != nullptr) coachText->setText(tipText(step, scheme));
  setActive(coachObj, true);
}

void mainScript::showCoachingAgain() {
  firstMatchCoach.restart();
  store().setInt(kStoreKey, 0);
}

}  // namespace game
