// A piece dropping into a pocket: it leaves the board and is counted by mode.

#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/main_script.h"

#include <limits>
#include <string>

namespace game {

void mainScript::holesTriggerOnEnter(int ballName) {
  if (bGameOver) return;
  const int k = ballName - 1;
  if (k < 0 || k >= TOTAL_BALLS_COUNT) return;  // not a piece: nothing to count
  if (GameObject* piece = ballsArray[std::size_t(k)]) piece->setActive(false);
  // Frozen again for when it comes back to the board.
  if (engine::Rigidbody* body = ballsRigidbodyArray[std::size_t(k)]) body->setFreezePositionY(true);

  if (!aiPlaying && totalBallsPocketed < std::numeric_limits<int>::max()) ++totalBallsPocketed;

  engine::EventLog& log = eng().eventLog();
  if (log.enabled()) {
    log.begin("pocket").field("piece", k);
    log.commit();
  }

  const TURN shooter = currentTurn;
  GameObject* piece = ballsArray[std::size_t(k)];
  const Vector3 dropAt = piece != nullptr ? piece->position() : Vector3(0.0f);
  applyEffects(rules::piecePocketed(*this, currentTurn, k));
  // A piece the rules gave straight back never reaches a tray.
  if (piecesPocketed.test(std::size_t(k))) flyCoinToTray(k, shooter, dropAt);
  if (aiPlaying && ballPottedInThisTurn && strikeCount > 1) ++aiBallsPottedInThisTurn;
}

void mainScript::holesSoundTriggerOnEnter() {
  const int pick = eng().random().range(0, int(ballPocketSounds.size()));
  playSoundFX(ballPocketSounds[std::size_t(pick)], 1.0f);
}

void mainScript::updateScore(int val) {
  scoreValue = val;
  if (guiScoreDisplayText != nullptr) guiScoreDisplayText->setText(std::to_string(val));
}

}  // namespace game
