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
