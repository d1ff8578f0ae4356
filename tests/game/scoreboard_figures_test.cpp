// The scoreboard's words from the match state: coins of 9 by colour (freestyle by who
// pocketed them), the queen seen from each side, points only with a points rule set, the
// turn named, and the solo figures.

#include <gtest/gtest.h>

#include <string>

#include "game/match/match_rules.h"
#include "game/ui/scoreboard_figures.h"

namespace {

using game::MatchState;
using game::PLAYER_1;
using game::PLAYER_2;
namespace sb = game::scoreboard;

// Indexed by player. The second name carries the " [ CPU ]" tag, so the turn checks also show that
// the tag is dropped: the expected text is "RAVI'S TURN", with nothing after the name.
const std::array<std::string, 2> kNames{"Asha", "Ravi [ CPU ]"};

// Leaves everything but the mode and the rule set at the MatchState defaults, so a test states
// only the fields its figures depend on.
MatchState twoSided(MatchState::RULE_SET rules = MatchState::CLASSIC_RULES) {
  MatchState s;
  s.gameMode = MatchState::CLASSIC;
  s.modeType = MatchState::TWO_PLAYER;
  s.ruleSet = rules;
  return s;
}

TEST(ScoreboardFigures, CoinsCountTheColourEachPlayerOwns) {
  MatchState s = twoSided();
  s.ballsAssignment = {MatchState::BLACK, MatchState::WHITE};
  // These counts are kept by colour, not by player, so a card has to go through ballsAssignment.
  // Player 1 owns black and reads 7, player 2 owns white and reads 2; indexing by player would
  // swap the two figures.
  s.ballsPottedArray = {2, 7};  // two white, seven black
  EXPECT_EQ(sb::cardFigures(s, PLAYER_1, PLAYER_1, kNames, false).coins, "7 / 9");
  EXPECT_EQ(sb::cardFigures(s, PLAYER_2, PLAYER_1, kNames, false).coins, "2 / 9");
}

TEST(ScoreboardFigures, FreestyleCountsWhoPocketedEachCoinAndShowsNoColour) {
  MatchState s = twoSided(MatchState::FREESTYLE_RULES);
  // Player 1 pocketed a white and a black, player 2 one white and the queen (no coin).
  for (const auto& [piece, by] : {std::pair{0, 0}, std::pair{9, 0}, std::pair{1, 1},
                                  std::pair{game::rules::kQueen, 1}}) {
    // Both records are needed: piecesPocketed says the piece is down, pocketedBy says who put it
    // there. Pieces 0 and 9 give player 1 two coins. Piece 1 and the queen give player 2 only one,
    // which also brings out the singular "1 COIN".
    s.piecesPocketed.set(std::size_t(piece));
    s.pocketedBy[std::size_t(piece)] = std::int8_t(by);
  }
  // A coin given back no longer counts, whoever pocketed it first.
  s.pocketedBy[2] = 1;
  s.boardPoints = {30, 70};
  EXPECT_EQ(sb::cardFigures(s, PLAYER_1, PLAYER_1, kNames, false).coins, "2 COINS");
  EXPECT_EQ(sb::cardFigures(s, PLAYER_2, PLAYER_1, kNames, false).coins, "1 COIN");
  EXPECT_EQ(sb::cardFigures(s, PLAYER_2, PLAYER_1, kNames, false).points, "70 PTS");
  // No colours are assigned here, and the owner comes out as index 1, the player passed as the
  // shooter.
  EXPECT_EQ(sb::trayOwner(s, 3, PLAYER_2), 1);
}

TEST(ScoreboardFigures, PointsShowOnlyUnderARuleSetWithPoints) {
  struct Case {
    MatchState::RULE_SET rules;
    const char* points;
  };
  // Only the rule set differs between the rows. Official shows the match points alone, 9, while
  // freestyle adds the running board, 9 + 5 = 14. The other two give an empty string, not "0 PTS".
  for (const Case& c : {Case{MatchState::CLASSIC_RULES, ""}, Case{MatchState::OFFICIAL_RULES, "9 PTS"},
                        Case{MatchState::FREESTYLE_RULES, "14 PTS"},
                        Case{MatchState::NO_QUEEN_RULES, ""}}) {
    SCOPED_TRACE(int(c.rules));
    MatchState s = twoSided(c.rules);
    s.matchPoints = {9, 0};
    s.boardPoints = {5, 0};  // the running board counts only in freestyle
    EXPECT_EQ(sb::cardFigures(s, PLAYER_1, PLAYER_2, kNames, false).points, c.points);
  }
}

TEST(ScoreboardFigures, TheQueenIsToldFromEachSide) {
  struct Case {
    MatchState::QUEEN_STATE queen;
    game::TURN toMove;
    const char* first;
    const char* second;
  };
  // WAIT_COVER does not say who took the queen, so the player to move decides which card asks for
  // the cover. The POTTED_BY states do name the player, and their rows give the turn to the
  // opponent to show that it has no influence.
  const Case cases[] = {
      {MatchState::ON_BOARD, PLAYER_1, "QUEEN ON BOARD", "QUEEN ON BOARD"},
      {MatchState::WAIT_COVER, PLAYER_1, "COVER THE QUEEN", "QUEEN IN POCKET"},
      {MatchState::WAIT_COVER, PLAYER_2, "QUEEN IN POCKET", "COVER THE QUEEN"},
      {MatchState::POTTED_BY_P1, PLAYER_2, "QUEEN COVERED", "QUEEN TAKEN"},
      {MatchState::POTTED_BY_P2, PLAYER_1, "QUEEN TAKEN", "QUEEN COVERED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    MatchState s = twoSided();
    s.curQueenState = c.queen;
    EXPECT_EQ(sb::cardFigures(s, PLAYER_1, c.toMove, kNames, false).queen, c.first);
    EXPECT_EQ(sb::cardFigures(s, PLAYER_2, c.toMove, kNames, false).queen, c.second);
  }
  // Eighteen coins and no queen: nothing to tell.
  MatchState none = twoSided(MatchState::NO_QUEEN_RULES);
  // The queen state is left at its default, so the empty text comes from the rule set alone.
  EXPECT_EQ(sb::cardFigures(none, PLAYER_1, PLAYER_1, kNames, false).queen, "");
}

TEST(ScoreboardFigures, OnlyThePlayerToMoveIsNamedForTheTurn) {
  struct Case {
    game::TURN toMove;
    bool againstComputer;
    const char* first;
    const char* second;
  };
  // Against the computer the names give way to "YOUR" and "COMPUTER'S"; otherwise the name is put
  // in capitals. The card of the player who waits gets an empty string.
  const Case cases[] = {
      {PLAYER_1, false, "ASHA'S TURN", ""},
      {PLAYER_2, false, "", "RAVI'S TURN"},
      {PLAYER_1, true, "YOUR TURN", ""},
      {PLAYER_2, true, "", "COMPUTER'S TURN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + c.second);
    const MatchState s = twoSided();
    EXPECT_EQ(sb::cardFigures(s, PLAYER_1, c.toMove, kNames, c.againstComputer).turn, c.first);
    EXPECT_EQ(sb::cardFigures(s, PLAYER_2, c.toMove, kNames, c.againstComputer).turn, c.second);
  }
  EXPECT_EQ(sb::cardName("Ravi [ CPU ]", PLAYER_2), "Ravi (CPU)");
  // Only the tagged name is shortened, to eight letters and a dot, which leaves room for "(CPU)".
  // The same name without the tag stays whole in the next check.
  EXPECT_EQ(sb::cardName("Christopherson [ CPU ]", PLAYER_2), "Christop. (CPU)");
  EXPECT_EQ(sb::cardName("Christopherson", PLAYER_1), "Christopherson");
  // A name of nothing but spaces counts as missing and falls back to the player's number, as the
  // empty name does in the turn text below.
  EXPECT_EQ(sb::cardName("   ", PLAYER_2), "Player 2");
  EXPECT_EQ(sb::turnText(PLAYER_1, {"", "x"}, false), "PLAYER 1'S TURN");
}

TEST(ScoreboardFigures, SoloModesShowTheirOwnFigures) {
  MatchState challenge;
  challenge.gameMode = MatchState::CHALLENGES;
  challenge.modeType = MatchState::SOLO;
  // Levels are stored from zero, so 3 is shown as 4. The coins left are the target less those
  // potted, 5 - 2 = 3.
  challenge.curChallengeLevel = 3;
  challenge.challengeTargetCount = 5;
  challenge.ballsPottedCount = 2;
  challenge.strikeCount = 4;
  const sb::SoloFigures c = sb::soloFigures(challenge);
  EXPECT_EQ(c.level, "LEVEL 4");
  EXPECT_EQ(c.coinsLeft, "COINS LEFT 3");
  EXPECT_EQ(c.shots, "SHOTS 4");

  // The copy keeps the challenge target of 5, which practice must ignore: its count runs from 19,
  // so 19 - 6 = 13. The rack number is stored from zero too.
  MatchState practice = challenge;
  practice.gameMode = MatchState::PRACTICE;
  practice.practiceCurRackNum = 1;
  practice.ballsPottedCount = 6;
  const sb::SoloFigures p = sb::soloFigures(practice);
  EXPECT_EQ(p.level, "RACK 2");
  EXPECT_EQ(p.coinsLeft, "COINS LEFT 13");

  // The copied strikeCount is still 4, so the empty shots text is due to the mode and not to a
  // zero count.
  MatchState trial = challenge;
  trial.gameMode = MatchState::TIME_TRIAL;
  EXPECT_EQ(sb::soloFigures(trial).shots, "");  // the clock and the score say it all
  EXPECT_EQ(sb::trayOwner(trial, 0, PLAYER_1), -1);
}

TEST(ScoreboardFigures, APocketedPieceGoesToItsColoursOwnerAndTheQueenToTheShooter) {
  MatchState s = twoSided();
  s.ballsAssignment = {MatchState::BLACK, MatchState::WHITE};
  // The result is a player index, or -1 for nobody. For both coins the shooter passed in is the
  // opponent of the expected owner, which proves that the colour decides and not the shot.
  EXPECT_EQ(sb::trayOwner(s, 0, PLAYER_1), 1);   // a white coin: player 2's
  EXPECT_EQ(sb::trayOwner(s, 12, PLAYER_2), 0);  // a black coin: player 1's
  EXPECT_EQ(sb::trayOwner(s, game::rules::kQueen, PLAYER_2), 1);
  EXPECT_EQ(sb::trayOwner(s, 19, PLAYER_1), -1);
}

}  // namespace
