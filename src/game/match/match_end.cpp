// The end of a match and the solo modes' racks.

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/challenge_stars.h"
#include "game/main_script.h"
#include "game/set_active.h"

namespace game {

namespace {

void setText(engine::Text* text, std::string_view content) {
  if (text != nullptr) text->setText(content);
}

// Statistics count up and saturate rather than wrap.

}  // namespace

// The result screen, the win sound, the unlock of the next level, the best score and the
// statistics of the match just decided.
void mainScript::gameCompleteEvent() {
  engine::Scheduler& scheduler = eng().scheduler();
  bGameOver = true;

  if (modeType == SOLO) {
    if (gameMode == CHALLENGES) {
      setText(gmOverSoloScoreBestText, "");
      setActive(gmOverSoloScoreParticleObj, bChallengeWon);
      setActive(gmOverSoloPlayAgainBtn, !bChallengeWon);
      setActive(gmOverSoloNextLevelBtn, bChallengeWon);
      if (bChallengeWon) {
        setText(gmOverSoloScoreText, "LEVEL COMPLETED");
        // The level just played is still curChallengeLevel here, before the unlock.
        const int stars = challengeStars::forClear(strikeCount, challengeTargetCount);
        challengeStars::record(store(), curChallengeLevel, stars);
        setText(gmOverSoloScoreBestText,
                std::to_string(stars) + " OF 3 STARS: " + std::to_string(strikeCount) +
                    (strikeCount == 1 ? " SHOT" : " SHOTS"));
        curChallengeLevel = std::min(curChallengeLevel + 1, TOTAL_CHALLENGE_LEVELS - 1);
        // The stored value is the highest level ever unlocked: replaying an earlier level
        // never lowers it.
        if (store().getInt("curChallengeLevel", 0) < curChallengeLevel) {
          store().setInt("curChallengeLevel", curChallengeLevel);
        }
        scheduler.invoke("playGameWinSoundInvoke", 0.3f);
      } else {
        setText(gmOverSoloScoreText, "LEVEL FAILED");
      }
    } else if (gameMode == TIME_TRIAL) {
      setText(gmOverSoloScoreText, std::to_string(scoreValue));
      // Stars and the chime celebrate a score; a run that pocketed nothing gets neither.
      const bool realScore = scoreValue > 0;
      setActive(gmOverSoloScoreParticleObj, realScore);
      setActive(gmOverSoloPlayAgainBtn, true);
      setActive(gmOverSoloNextLevelBtn, false);
      std::string best = "BEST SCORE: " + std::to_string(ttBestScore);
      // Equal to the best is not a new best.
      if (scoreValue > ttBestScore) {
        // Another instance on the same save may have stored a better score meanwhile.
        ttBestScore = store().raiseInt("ttBestScore", scoreValue);
        const std::string prefix =
            ttBestScore == scoreValue ? "<color=#f90>NEW</color> BEST SCORE: " : "BEST SCORE: ";
        best = prefix + std::to_string(ttBestScore);
      }
      setText(gmOverSoloScoreBestText, best);
      if (realScore) scheduler.invoke("playGameWinSoundInvoke", 0.3f);
    }
    switchScreen("GameOverSolo");
  } else {
    switchScreen("GameOver");
    for (std::size_t p = 0; p < 2; ++p) {
      const int avatar = chosenAvatar[p];
      engine::Image* portrait = gmOverAvatarObjs[p] != nullptr
                                    ? gmOverAvatarObjs[p]->getComponent<engine::Image>()
                                    : nullptr;
      // A stored avatar index is used as read; one outside the table leaves the portrait.
      if (portrait != nullptr && avatar >= 0 && avatar < int(avatarTexArray.size())) {
        portrait->sprite = avatarTexArray[std::size_t(avatar)];
      }
      setText(gmOverNameTexts[p], playerNames[p]);
    }
    if (gmOverWinnerParentTrans != nullptr && (gameWinner == 0 || gameWinner == 1)) {
      if (GameObject* winner = gmOverAvatarObjs[std::size_t(gameWinner)]) {
        // Local placement kept: the badge sits on the winner's portrait as it sat on the
        // first one.
        gmOverWinnerParentTrans->setParent(winner, false);
      }
    }
    // A match of points shows the final score under the portraits.
    setText(gmOverRackText, rules::hasPoints(*this) ? "POINTS  " + scoreLineText() : "");
    const bool playerOneWon = gameWinner == 0;
    if (modeType == TWO_PLAYER || playerOneWon) scheduler.invoke("playGameWinSoundInvoke", 0.7f);
    if (modeType == SINGLE_PLAYER && playerOneWon) {
      totalGamesWonSinglePlayer = store().addInt("totalGamesWonSinglePlayer", 1);
    }
  }

  saveTotalTime();
  saveTotalBalls();
  // Two-player matches are not games played.
  if (modeType == SINGLE_PLAYER || modeType == SOLO) {
    totalGamesPlayed = store().addInt("totalGamesPlayed", 1);
  }

  engine::EventLog& log = eng().eventLog();
  if (log.enabled()) {
    log.begin("matchEnd")
        .field("gameMode", int(gameMode))
        .field("modeType", int(modeType))
        .field("gameWinner", gameWinner)
        .field("bChallengeWon", bChallengeWon)
        .field("scoreValue", scoreValue)
        .field("ruleSet", int(ruleSet));
    log.commit();
  }
}

// A fresh rack within the same time-trial or practice run.
void mainScript::soloModesNextRack() {
  if (cueBallObj != nullptr) cueBallObj->setPosition(CUEBALL_START_POS);
  if (cueBallRigidbody != nullptr) {
    cueBallRigidbody->setVelocity(Vector3(0.0f));
    cueBallRigidbody->setAngularVelocity(Vector3(0.0f));
    cueBallRigidbody->setFreezePositionY(true);
  }
  if (cueParentObjTransform != nullptr) cueParentObjTransform->setPosition(CUEBALL_START_POS);
  cueBallPotted = false;
  replaceAllBalls();
  resetCueAndCamDirection();
}

void mainScript::playGameWinSoundInvoke() { playSoundFX(gameWinSound, 1.0f); }

void mainScript::onClickPlayAgainBtn() { startNewGame(); }

std::string mainScript::formatInGameTime(int curTime) {
  // A penalty can take the time below zero; a clock reads 0:00 then, never a minus sign.
  curTime = std::max(curTime, 0);
  const int minutes = curTime / 60;
  const int seconds = curTime % 60;
  std::string text = std::to_string(minutes);
  text += ':';
  if (seconds < 10) text += '0';
  text += std::to_string(seconds);
  return text;
}

}  // namespace game
