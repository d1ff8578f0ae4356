// A piece dropping into a pocket: it leaves the board and is counted by mode.

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/challenge_arrays.h"
#include "game/main_script.h"

#include <algorithm>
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

  ++ballsPottedCount;
  if (!aiPlaying && totalBallsPocketed < std::numeric_limits<int>::max()) ++totalBallsPocketed;

  engine::EventLog& log = eng().eventLog();
  if (log.enabled()) {
    log.begin("pocket").field("piece", k);
    log.commit();
  }

  switch (gameMode) {
    case CLASSIC:
      if (ballName == 19) {
        curQueenState = WAIT_COVER;
        ballPottedInThisTurn = true;
        showNotification("Queen needs cover.", 3.0f);
      } else {
        // White coins 1 .. 9 are player 1's colour, black coins 10 .. 18 player 2's; an
        // opponent's coin counts for the opponent and earns the shooter nothing.
        const BALLS colour = ballName <= 9 ? WHITE : BLACK;
        const int owner = colour == WHITE ? 0 : 1;
        if (ballsAssignment[std::size_t(currentTurn)] == colour) {
          ballPottedInThisTurn = true;
          if (curQueenState == WAIT_COVER) {
            curQueenState = owner == 0 ? POTTED_BY_P1 : POTTED_BY_P2;
            showNotification("Queen covered by " + playerNames[std::size_t(owner)], 3.0f);
          }
        }
        ++ballsPottedArray[std::size_t(owner)];
      }
      break;
    case CHALLENGES: {
      const int level = engine::clamp(curChallengeLevel, 0, TOTAL_CHALLENGE_LEVELS - 1);
      if (ballName > 9) {
        if (ballsPottedCount == challengeArrays::targetCount(level) && !bGameOver) {
          bChallengeWon = true;
          gameCompleteEvent();
        }
      } else if (!bChallengeWon) {
        gameCompleteEvent();
      }
      break;
    }
    case TIME_TRIAL: {
      ballPottedInThisTurn = true;
      updateScore(int(float(scoreValue) + ttScoreMultiplier * 250.0f));
      const int n = ttBackToBackPots;
      ttBackToBackPots = n + 1;
      ttCurrentTime += std::max(10 - ttCurrentRackNum, 1);
      if (n + 1 <= int(ttBallsDisplayImgs.size())) {
        const int sprite = ballName <= 9 ? 0 : (ballName <= 18 ? 1 : 2);
        if (engine::Image* slot = ttBallsDisplayImgs[std::size_t(n)]) {
          slot->sprite = guiBallsTex[std::size_t(sprite)];
        }
      }
      break;
    }
    case PRACTICE:
      break;
  }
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
