// The solo modes shot by shot on the real board: a time-trial run with its score,
// multiplier, streak and clock, and challenge levels won and lost.

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/challenge_arrays.h"
#include "scenario/board_play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
