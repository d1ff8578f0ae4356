// The solo modes shot by shot on the real board: a time-trial run with its score,
// multiplier, streak and clock, and challenge levels won and lost.

#include "content/game_content.h"
#include "engine/core/json_writer.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/challenge_arrays.h"
#include "scenario/board_play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::mainScript;

class SoloModes : public testing_support::BoardPlayTest {
 protected:
  // Aims straight up the board at the far side: nothing is pocketed.
  float miss() {
    placeStriker(0.0f);
    aimAt(0.0f, 14.0f);
    return shoot(0.4f);
  }
  // Sends the striker alone into the near right pocket.
  float foul() {
    placeStriker(8.0f);
    aimAt(13.1f, -13.1f);
    return shoot(0.5f);
  }
  // Pockets piece k, head on into the far right pocket.
  float pot(int k) {
    placeStriker(5.0f);
    lineUpPot(k, 1, 1, 14.0f);
    return shoot(0.5f);
  }
  // A shot that ends the level: the match stops before anything comes to rest.
  void strikeEnding(float x, float aimX, float aimZ) {
    placeStriker(x);
    aimAt(aimX, aimZ);
    frames(2);
    game().hitTheBall(0.5f);
    for (int i = 0; i < 5 * 60 && !game().bGameOver; ++i) frames(1);
  }
  // Runs until the result screen shows (after the end's banner, if any, has gone).
  void runUntilResult() {
    for (int i = 0; i < 8 * 60 && mainScript::curScreen != "GameOverSolo"; ++i) frames(1);
  }
};

TEST_F(SoloModes, ATimeTrialRunScoresWithItsStreakAndMultiplier) {
  startMatch(mainScript::TIME_TRIAL, mainScript::SOLO);
  clearBoard();
  mainScript& g = game();
  const auto slot = [&](int i) { return g.ttBallsDisplayImgs[std::size_t(i)]->sprite; };
  const auto multiplier = [&] { return g.guiScoreMultiplierText->text(); };

  struct Shot {
    const char* name;
    int piece;  // -1: a miss, -2: a striker foul
    int score;
    int streak;
    const char* multiplierShown;
    int seconds;  // ttCurrentTime after the shot
  };
  const Shot shots[] = {
      {"white coin", 0, 250, 1, "x1", 250},
      {"black coin", 9, 500, 2, "x1", 260},
      {"a miss turns the streak of two into +1", -1, 500, 0, "x2", 260},
      {"the queen at x2", 18, 1000, 1, "x2", 270},
      {"a foul loses the streak, 30 s and 0.5; the miss another 0.5", -2, 1000, 0, "x1", 240},
      {"a miss at x1 stays at x1", -1, 1000, 0, "x1", 240},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    float rest = 0.0f;
    if (s.piece == -1) {
      rest = miss();
    } else if (s.piece == -2) {
      rest = foul();
    } else {
      rest = pot(s.piece);
    }
    ASSERT_GT(rest, 0.0f);
    EXPECT_EQ(g.scoreValue, s.score);
    EXPECT_EQ(g.guiScoreDisplayText->text(), std::to_string(s.score));
    EXPECT_EQ(g.ttBackToBackPots, s.streak);
    EXPECT_EQ(multiplier(), s.multiplierShown);
    EXPECT_EQ(g.ttCurrentTime, s.seconds);
    if (s.piece >= 0) {
      const int sprite = s.piece < 9 ? 0 : s.piece < 18 ? 1 : 2;
      EXPECT_EQ(slot(s.streak - 1), g.guiBallsTex[std::size_t(sprite)]);
    } else {
      for (int i = 0; i < 6; ++i) EXPECT_EQ(slot(i), g.guiBallsTex[3]) << i;
    }
    // The clock counts down from the start of play plus every bonus and cost.
    const int remaining =
        int(std::trunc(float(g.ttGameStartTime) - engine_->clock().time() + float(g.ttCurrentTime)));
    EXPECT_EQ(g.guiRightSideText->text(), mainScript::formatInGameTime(remaining));
    EXPECT_EQ(mainScript::currentTurn, game::PLAYER_1);
    EXPECT_FALSE(g.bGameOver);
  }

  // The last piece of a rack: a fresh rack flies in, and its pieces give 9 s each.
  g.ballsPottedCount = 18;
  ASSERT_GT(pot(3), 0.0f);
  EXPECT_EQ(g.ttCurrentRackNum, 1);
  EXPECT_EQ(g.ballsPottedCount, 0);
  EXPECT_EQ(g.strikeCount, 0);
  for (engine::GameObject* piece : g.ballsArray) EXPECT_TRUE(piece->activeSelf());
  EXPECT_EQ(g.scoreValue, 1250);
  EXPECT_TRUE(g.tossDone);
  const int before = g.ttCurrentTime;
  g.holesTriggerOnEnter(7);
  EXPECT_EQ(g.ttCurrentTime, before + 9);
}

TEST_F(SoloModes, TheTimeTrialEndsWhenTheClockRunsOut) {
  startMatch(mainScript::TIME_TRIAL, mainScript::SOLO);
  game().ttCurrentTime = 3;
  runUntilResult();
  EXPECT_TRUE(game().bGameOver);
  EXPECT_EQ(notifications().back(), "Time's Up!");
  EXPECT_EQ(mainScript::curScreen, "GameOverSolo");
}

TEST_F(SoloModes, AFoulThatCostsMoreTimeThanIsLeftEndsTheRunAtZero) {
  startMatch(mainScript::TIME_TRIAL, mainScript::SOLO);
  mainScript& g = game();
  clearBoard();
  // Ten seconds left: the foul's 30 s take the clock below zero.
  g.ttCurrentTime = int(engine_->clock().time()) - g.ttGameStartTime + 10;
  g.updateScore(750);
  mainScript::ttBestScore = 500;
  placeStriker(8.0f);
  aimAt(13.1f, -13.1f);
  frames(2);
  g.hitTheBall(0.5f);
  for (int i = 0; i < 5 * 60 && !g.cueBallPotted; ++i) frames(1);
  ASSERT_TRUE(g.cueBallPotted);
  // Until the result screen the clock reads 0:00, never a negative time.
  for (int i = 0; i < 8 * 60 && mainScript::curScreen != "GameOverSolo"; ++i) {
    frames(1);
    const std::string shown = g.guiRightSideText->text();
    ASSERT_EQ(shown.find('-'), std::string::npos) << shown;
  }
  EXPECT_EQ(g.guiRightSideText->text(), "0:00");
  EXPECT_TRUE(g.bGameOver);
  EXPECT_EQ(notifications().back(), "Time's Up!");
  EXPECT_EQ(mainScript::curScreen, "GameOverSolo");
  EXPECT_EQ(mainScript::ttBestScore, 750);
  EXPECT_EQ(engine_->store().getInt("ttBestScore", 0), 750);
}

// Every match start leaves the striker a trigger on its start spot with the overlap looked
// for at once: a layout with a coin under that spot is flagged from the first frame and
// keeps the power meter away when play goes live, and nothing is shoved.
TEST_F(SoloModes, EveryChallengeLayoutFlagsACoinUnderTheStrikersStartSpot) {
  const engine::Vector3 start(4.5f, 3.6f, -9.5f);
  // A coin (radius 0.5) within the overlap test's 0.7 of the striker's centre.
  const auto coinUnderStart = [&](int level) {
    const auto& targets = game::challengeArrays::normalPos[std::size_t(level)];
    std::vector<engine::Vector2> spots(targets.begin(), targets.end());
    if (level >= 1) {
      for (const engine::Vector2& p : game::challengeArrays::enemyPos[std::size_t(level)]) {
        spots.push_back(p);
      }
    }
    for (const engine::Vector2& p : spots) {
      if (std::hypot(p.x - start.x, p.y - start.z) < 1.2f) return true;
    }
    return false;
  };
  mainScript& g = game();
  int flagged = 0;
  for (int level = 0; level < mainScript::TOTAL_CHALLENGE_LEVELS; ++level) {
    SCOPED_TRACE("level index " + std::to_string(level));
    const bool overlap = coinUnderStart(level);
    flagged += overlap ? 1 : 0;
    g.curChallengeLevel = level;
    g.setGameMode(mainScript::CHALLENGES);
    g.setModeType(mainScript::SOLO);
    g.startNewGame();
    frames(3);
    EXPECT_TRUE(g.cueBallCollider->isTrigger());
    EXPECT_EQ(g.strikerPlaceble, !overlap);
    EXPECT_EQ(g.bottomBlinkingTextObj->activeSelf(), overlap);
    for (int i = 0; i < 900 && !g.tossDone; ++i) frames(1);
    ASSERT_TRUE(g.tossDone);
    frames(30);
    EXPECT_EQ(g.strikerPlaceble, !overlap);
    EXPECT_EQ(g.bottomBlinkingTextObj->activeSelf(), overlap);
    if (overlap) {
      EXPECT_EQ(g.bottomBlinkingTextText->text(), "Don't Touch The Coins");
    }
    EXPECT_NEAR(g.cueBallObj->position().x, start.x, 1e-4f);
    EXPECT_NEAR(g.cueBallObj->position().z, start.z, 1e-4f);
    const auto& targets = game::challengeArrays::normalPos[std::size_t(level)];
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const engine::Vector3 at = g.ballsArray[9 + i]->position();
      EXPECT_NEAR(at.x, targets[i].x, 1e-3f) << "target " << i;
      EXPECT_NEAR(at.z, targets[i].y, 1e-3f) << "target " << i;
    }
  }
  EXPECT_GE(flagged, 1) << "level index 13 has a target under the start spot";

  // The level ended in the middle of a shot, with the striker solid: a restart makes it a
  // trigger again, and the coin under its start spot stays where the layout puts it.
  g.curChallengeLevel = 13;
  g.startNewGame();
  for (int i = 0; i < 900 && !g.tossDone; ++i) frames(1);
  aimAt(0.0f, 14.0f);
  frames(2);
  g.hitTheBall(0.3f);
  frames(2);
  ASSERT_FALSE(g.cueBallCollider->isTrigger());
  g.gameCompleteEvent();
  frames(60);
  g.onClickPlayAgainBtn();
  frames(60);
  EXPECT_TRUE(g.cueBallCollider->isTrigger());
  EXPECT_FALSE(g.strikerPlaceble);
  EXPECT_NEAR(g.ballsArray[13]->position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(g.cueBallObj->position().x, 4.5f, 1e-3f);
  // The dump says so too: the flag and the warning the player reads.
  engine::JsonWriter dump;
  content::writeGameState(*engine_, dump);
  EXPECT_NE(dump.str().find("\"strikerPlaceble\":false"), std::string::npos) << dump.str();
  EXPECT_NE(dump.str().find("\"bottomText\":\"Don't Touch The Coins\""), std::string::npos);
}

TEST_F(SoloModes, AChallengeIsWonWithItsLastTarget) {
  game().curChallengeLevel = 0;
  startMatch(mainScript::CHALLENGES, mainScript::SOLO);
  mainScript& g = game();
  const int targets = int(game::challengeArrays::normalPos[0].size());
  // All but the last target already down.
  for (int k = 9; k < 9 + targets - 1; ++k) g.ballsArray[std::size_t(k)]->setActive(false);
  g.ballsPottedCount = targets - 1;
  placeStriker(5.0f);
  lineUpPot(9 + targets - 1, 1, 1, 14.0f);
  const engine::Vector3 aim = g.ballsArray[std::size_t(9 + targets - 1)]->position();
  strikeEnding(5.0f, aim.x, aim.z);
  EXPECT_TRUE(g.bChallengeWon);
  EXPECT_TRUE(g.bGameOver);
  frames(60);
  EXPECT_EQ(mainScript::curScreen, "GameOverSolo");
  EXPECT_EQ(g.gmOverSoloScoreText->text(), "LEVEL COMPLETED");
  EXPECT_EQ(g.curChallengeLevel, 1);
  EXPECT_EQ(engine_->store().getInt("curChallengeLevel", 0), 1);
}

TEST_F(SoloModes, AChallengeIsLostByAnObstacleOrTheStriker) {
  struct Case {
    const char* name;
    bool strikerFoul;
  };
  for (const Case c : {Case{"an obstacle pocketed", false}, Case{"the striker pocketed", true}}) {
    SCOPED_TRACE(c.name);
    game().curChallengeLevel = 1;
    startMatch(mainScript::CHALLENGES, mainScript::SOLO);
    mainScript& g = game();
    ASSERT_TRUE(g.ballsArray[0]->activeSelf());  // level 1 has obstacles
    if (c.strikerFoul) {
      strikeEnding(8.0f, 13.1f, -13.1f);
      EXPECT_TRUE(g.cueBallPotted);
    } else {
      placeStriker(5.0f);
      lineUpPot(0, 1, 1, 14.0f);
      const engine::Vector3 aim = g.ballsArray[0]->position();
      strikeEnding(5.0f, aim.x, aim.z);
    }
    EXPECT_TRUE(g.bGameOver);
    runUntilResult();
    EXPECT_FALSE(g.bChallengeWon);
    EXPECT_EQ(mainScript::curScreen, "GameOverSolo");
    EXPECT_EQ(g.gmOverSoloScoreText->text(), "LEVEL FAILED");
    EXPECT_EQ(g.curChallengeLevel, 1);
  }
}

}  // namespace
