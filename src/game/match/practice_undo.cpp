// Practice's own controls: UNDO puts the board back as it stood before the last shot,
// RE-RACK lays a fresh rack. Both act only while everything rests and the player may
// shoot, so they never cut into a shot or the rules applied at its rest.

#include "engine/app/event_log.h"
#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

namespace {

bool practiceAtRest(const mainScript& g) {
  return g.gameMode == mainScript::PRACTICE && mainScript::ballIsStanding && g.tossDone &&
         !g.bGameOver && !g.bGamePaused && !g.bBallInHand && !g.screenChangePending() &&
         mainScript::curScreen == "InGame";
}

// A body put down at rest where it stood: on the board plane, moving as a normal piece.
void putAtRest(engine::Rigidbody* body) {
  if (body == nullptr) return;
  body->setKinematic(false);
  body->setVelocity(Vector3(0.0f));
  body->setAngularVelocity(Vector3(0.0f));
  body->setFreezePositionY(true);
}

}  // namespace

void mainScript::registerPracticeOperations() {
  engine::CommandRegistry& commands = eng().commands();
  commands.add("undoLastShot", [this] { undoLastShot(); });
  commands.add("reRack", [this] { reRack(); });
}

void mainScript::keepPracticeUndoState() {
  PracticeUndoState& s = practiceUndoState;
  s.valid = gameMode == PRACTICE;
  if (!s.valid) return;
  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    const GameObject* piece = ballsArray[std::size_t(k)];
    s.active[std::size_t(k)] = piece != nullptr && piece->activeSelf();
    if (piece != nullptr) {
      s.positions[std::size_t(k)] = piece->position();
      s.rotations[std::size_t(k)] = piece->rotation();
    }
  }
  s.striker = cueBallObj != nullptr ? cueBallObj->position() : CUEBALL_START_POS;
  s.match = static_cast<const MatchState&>(*this);
}

void mainScript::undoLastShot() {
  if (!practiceAtRest(*this) || !practiceUndoState.valid) return;
  // One shot back, and only one: the state before it is gone once used.
  PracticeUndoState& s = practiceUndoState;
  s.valid = false;
  // The shot undone is no longer the board's past: there is nothing to replay.
  shotRecording.clear();
  for (int k = 0; k < TOTAL_BALLS_COUNT; ++k) {
    GameObject* piece = ballsArray[std::size_t(k)];
    if (piece == nullptr) continue;
    piece->setActive(s.active[std::size_t(k)]);
    piece->setPosition(s.positions[std::size_t(k)]);
    piece->setRotation(s.rotations[std::size_t(k)]);
    putAtRest(ballsRigidbodyArray[std::size_t(k)]);
  }
  static_cast<MatchState&>(*this) = s.match;
  updateScore(s.match.scoreValue);
  setActive(rackRotateTouchTriggerObj, strikeCount == 0);
  if (cueBallObj != nullptr) {
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(nullptr, true);
    cueBallObj->setPosition(s.striker);
    if (cueBallMeshTrans != nullptr) cueBallMeshTrans->setParent(cueBallObj, true);
  }
  putAtRest(cueBallRigidbody);
  limitBallInHand();
  setInitialStrikePower();
  if (refreshStrikerPlaceable()) showPowerMeter(true);

  engine::EventLog& log = eng().eventLog();
  if (!log.enabled()) return;
  log.begin("undo");
  log.commit();
}

void mainScript::reRack() {
  if (!practiceAtRest(*this)) return;
  practiceUndoState.valid = false;
  shotRecording.clear();
  soloModesNextRack();
  setInitialStrikePower();
}

void mainScript::showPracticeButtons() {
  setActive(practiceButtonsObj, gameMode == PRACTICE && tossDone && !bGameOver);
}

}  // namespace game
