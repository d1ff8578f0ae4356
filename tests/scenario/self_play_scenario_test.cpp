// Whole matches against the computer at each strength, the bot playing through the
// input a person gives: every match ends on its result screen, with nothing stuck.

#include "support/self_play.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(SelfPlay, AMatchAgainstEachStrengthRunsToItsResult) {
  for (const int strength : {0, 1, 2, 3}) {
    SCOPED_TRACE(strength);
    testing_support::SelfPlay play(strength, 0xC0FFEEu + std::uint64_t(strength));
    const testing_support::SelfPlayMatch m = play.playMatch();
    EXPECT_EQ(m.stuck, "");
    EXPECT_TRUE(m.finished);
    EXPECT_GT(m.computerShots, 0);
    EXPECT_TRUE(m.winner == 0 || m.winner == 1);
    std::printf("strength %d: winner %d, %d shots (%d by the computer, %d coins, %d of %d aimed pots down), %.0f s game, %.2f s wall\n",
                strength, m.winner, m.shots, m.computerShots, m.computerCoins, m.aimedPotsDropped,
                m.aimedPots, double(m.gameSeconds), m.wallSeconds);
  }
}

}  // namespace

namespace {

TEST(SelfPlay, ATwoPlayerMatchRunsFromTheMainMenuToItsResultByTouch) {
  testing_support::SelfPlay play(1, 0x2B1A7Eu);
  const testing_support::SelfPlayMatch m = play.playTwoPlayerMatchFromTheMenu();
  EXPECT_EQ(m.stuck, "");
  EXPECT_TRUE(m.finished);
  EXPECT_EQ(game::mainScript::curScreen, "GameOver");
  EXPECT_TRUE(m.winner == 0 || m.winner == 1);
  // The bot played both sides, and the turn passed between them.
  EXPECT_EQ(m.computerShots, 0);
  EXPECT_GT(m.shots, 2);
  std::printf("two players: winner %d after %d shots, %.0f s game, %.2f s wall\n", m.winner,
              m.shots, double(m.gameSeconds), m.wallSeconds);
}

}  // namespace

namespace {

// One match of each rule set against the computer: it reaches its result with the books
// balanced at every rest (what the rules count as pocketed is off the board) and with
// points that add up to what the rule set says.
TEST(SelfPlay, AMatchOfEachRuleSetRunsToItsResultWithItsPointsAddingUp) {
  for (const int ruleSet : {1, 2, 3}) {
    SCOPED_TRACE(ruleSet);
    testing_support::SelfPlay play(2, 0x5E75u + std::uint64_t(ruleSet));
    const testing_support::SelfPlayMatch m = play.playMatch(ruleSet);
    EXPECT_EQ(m.stuck, "");
    EXPECT_TRUE(m.finished);
    EXPECT_TRUE(m.winner == 0 || m.winner == 1);
    EXPECT_GE(m.boards, 1);
    if (ruleSet == game::mainScript::OFFICIAL_RULES) {
      EXPECT_TRUE(m.points[std::size_t(m.winner)] >= 25 || m.boards >= 8);
    }
    std::printf("rule set %d: winner %d, %d boards, points %d : %d, %d shots, %.2f s wall\n",
                ruleSet, m.winner, m.boards, m.points[0], m.points[1], m.shots, m.wallSeconds);
  }
}

}  // namespace
