// Pausing and resuming a match, and leaving it for the main menu.

#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/main_script.h"

namespace game {

void mainScript::pauseGameFunction() {
  // A second tap on pause would flip the pause back off under the pause menu.
  if (bGamePaused || screenToGoAfterMenuAnim == "Pause") return;
  std::string modeLine;
  switch (gameMode) {
    case CLASSIC:
      modeLine = ruleSet == FREESTYLE_RULES                ? "\nTarget Coins:  Any"
                 : ballsAssignment[currentTurn] == WHITE ? "\nTarget Coins:  White"
                                                         : "\nTarget Coins:  Black";
      // The classic rules are the game's own; any other set says which it is.
      if (ruleSet != CLASSIC_RULES) modeLine += "\nRules:  " + ruleSetNames[std::size_t(ruleSet)];
      if (rules::hasPoints(*this)) modeLine += "\nPoints:  " + scoreLineText();
      break;
    case CHALLENGES:
      modeLine = "Playing Challenges\nLevel: " + std::to_string(curChallengeLevel + 1);
      break;
    case TIME_TRIAL:
      modeLine = "Playing Time Trial\nBest Score: " + std::to_string(ttBestScore);
      break;
    case PRACTICE:
      modeLine = "Playing Practice Mode\nRack: " + std::to_string(practiceCurRackNum + 1);
      break;
  }
  pauseStatsText.clear();
  if (modeType != SOLO) pauseStatsText = "Player:  " + playerNames[currentTurn];
  pauseStatsText += modeLine;
  if (pauseStatsTextComp != nullptr) pauseStatsTextComp->setText(pauseStatsText);
  switchScreen("Pause");
  pauseUnpauseGame();
}

void mainScript::pauseUnpauseGame() {
  engine::Engine& e = eng();
  // The resume that waits for the pause menu to go is for the match screen only: when
  // another screen took its place (a question asked in the meantime), the match stays
  // paused under it.
  if (bGamePaused && curScreen != "InGame") return;
  bGamePaused = !bGamePaused;
  if (bGamePaused) {
    e.application().setScreenMaySleep(true);
    showPowerMeter(false);
    e.clock().setTimeScale(0.0f);
    return;
  }
  if (aiPlaying) e.application().setScreenMaySleep(false);
  const bool humanTurn = modeType != SINGLE_PLAYER || currentTurn == PLAYER_1;
  if (humanTurn) {
    switchControls();
    if (ballIsStanding && !bBallInHand && tossDone) showPowerMeter(true);
  }
  if (ballIsStanding && !bBallInHand && !aiPlaying && tossDone) {
    toggleSelectedCue(true);
    showGuideWithType(guideType);
  }
  e.clock().setTimeScale(1.0f);
}

void mainScript::quitToMainMenu() {
  engine::Engine& e = eng();
  endReplay();
  if (!bGameOver) {
    saveTotalTime();
    saveTotalBalls();
  }
  bGamePaused = false;
  bGameOver = false;
  e.clock().setTimeScale(1.0f);
  // The stored name has no " [ CPU ]" suffix.
  playerNames[1] = store().getString("playerNames1", playerNamesAtStart[1]);

  cameraSwitchMode(MAIN_MENU);
  activateBalls(false);
  if (cueBallMeshObj != nullptr) cueBallMeshObj->setActive(false);
  toggleSelectedCue(false);
  if (ballInHandIndicatorObj != nullptr) ballInHandIndicatorObj->setActive(false);
  showGuideWithType(NO);
  hideBottomBlinkingText();

  e.scheduler().cancelInvoke("guiBallDisplay8BallInvoke");
  e.scheduler().cancelInvoke("doToss");
  // A computer turn in progress would otherwise go on and strike on the main menu.
  aiStopTurn();
  setMenuMusicVol();
  switchScreen("MainMenu");
  gameNameTargetPos = 0.0f;
}

}  // namespace game
