// The frame routine of the controller: the order of its stages and their guards, the
// time-trial clock and the rest detection.

#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "game/ui/notification_script.h"

namespace game {

void mainScript::update() {
  frameStages();
  startRequestedReplay();
}

void mainScript::frameStages() {
  engine::Engine& e = eng();
  const engine::Input& input = e.input();

  // Menus first: they also produce this frame's real-time delta.
  updateMenuSystem();
  // A window that changed shape gets the board framed for it before anything is drawn.
  frameBoard();

  // Help closes on a tap; the striker preview spins. Neither the tap nor the back key
  // acts on a screen that is already animating away.
  if (curScreen == "Help" && input.pointerUpThisFrame()) {
    if (!screenChangePending()) backButtonFunctions();
  } else if (curScreen == "SelectStriker") {
    if (selectedStriker >= 0 && selectedStriker < int(selectStrikerMeshTrans.size())) {
      if (GameObject* preview = selectStrikerMeshTrans[selectedStriker]) {
        preview->rotate(preview->forward(), 100.0f * deltaTimeCustom);
      }
    }
  }

  // Saving that stops in the middle of a session is told at once, in a box of its own.
  if (!e.headless() && e.hasLateNotice() && curScreen != "MessageBox") {
    messageBoxOk(e.takeLateNotice(), "");
  }

  // A replay gives way to the pause screen, which the back key or a lost focus opens.
  if (replayView.playing &&
      (input.backKeyUp() || e.application().focusLostThisFrame() || curScreen != "InGame")) {
    endReplay();
  }

  // The back key works on every screen; in the match it opens the pause screen. A match
  // whose window loses the focus pauses the same way, so nothing runs on unwatched.
  if (input.backKeyUp() && !screenChangePending()) {
    backButtonFunctions();
  } else if (e.application().focusLostThisFrame() && curScreen == "InGame" && !bGamePaused &&
             !bGameOver && !screenChangePending()) {
    backButtonFunctions();
  }

  // The scoreboard follows the match up to its last rest, the one that ends it included.
  if (curScreen == "InGame" && !bGamePaused) scoreboardStage();

  // Nothing of the match moves while it is paused or over.
  if (bGamePaused || bGameOver) return;

  // The match.
  if (curScreen == "InGame") {
    replayControlsStage();
    if (replayView.playing) {
      replayStage();
      return;
    }
    showPracticeButtons();
    if (!bBallInHand && ballIsStanding && !aiPlaying && tossDone &&
        controlMode[currentTurn] == DRAG_CUE) {
      powerMeterUpdateDragCue();
    }
    if (timeTrialClock()) return;
    restDetection();
    strokeTimerStage();
    touchAimingStage();
    desktopKeysStage();
    if (strikeCount == 0 && gameMode != CHALLENGES) rackTurningStage();
    if (ballIsStanding) strikerPickUpStage();
    if (bBallInHand) {
      if (!aiPlaying) strikerDragStage();
    } else if (!bRotatingRack) {
      aimingStage();
    }
    if (ballIsStanding) updateGuide();
    coachingStage();
    strikerMeshStage();
    if (!strikerPlaceble) golaErrorPulseStage();
  }

  // Every screen: the cue holder and the camera on its rig.
  cameraStage();
}

bool mainScript::timeTrialClock() {
  if (!tossDone || gameMode != TIME_TRIAL) return false;
  const int remaining = rules::timeTrialRemaining(*this, eng().clock().time());
  showTimeTrialClock(remaining);
  const rules::Effects effects = rules::timeTrialClock(*this, remaining);
  applyEffects(effects);
  return !effects.empty();
}

void mainScript::restDetection() {
  if (ballIsStanding) return;
  if (cueBallRigidbody == nullptr) return;
  if (!(engine::length(cueBallRigidbody->velocity()) < BALL_STANDING_VEL)) return;
  ballIsStanding = true;
  // Every piece is looked at; the loop does not stop at the first mover.
  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    GameObject* piece = ballsArray[k];
    engine::Rigidbody* body = ballsRigidbodyArray[k];
    if (piece == nullptr || body == nullptr || !piece->activeSelf()) continue;
    if (engine::length(body->velocity()) > BALL_STANDING_VEL) ballIsStanding = false;
  }
  if (!ballIsStanding) return;
  if (shotRecording.recording()) shotRecording.finish(replaySample());
  onBallStand();

  engine::EventLog& log = eng().eventLog();
  if (!log.enabled()) return;
  engine::JsonWriter& out = log.begin("rest");
  out.field("currentTurn", int(currentTurn));
  out.key("ballsPottedArray").beginArray().value(ballsPottedArray[0]).value(ballsPottedArray[1]);
  out.endArray();
  out.field("ballsPottedCount", ballsPottedCount)
      .field("curQueenState", int(curQueenState))
      .field("strikeCount", strikeCount)
      .field("scoreValue", scoreValue)
      .field("ttScoreMultiplier", ttScoreMultiplier)
      .field("ttCurrentTime", ttCurrentTime);
  out.key("boardPoints").beginArray().value(boardPoints[0]).value(boardPoints[1]).endArray();
  out.key("active").beginArray();
  for (GameObject* piece : ballsArray) out.value(piece != nullptr && piece->activeSelf());
  out.endArray();
  log.commit();
}

}  // namespace game
