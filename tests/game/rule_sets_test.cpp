// The official, freestyle and no-queen rule sets on a plain match state, shot by shot.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/match/match_rules.h"

namespace {

using game::MatchState;
using game::PLAYER_1;
using game::PLAYER_2;
using game::TURN;
using game::rules::Effect;
using game::rules::EffectKind;
namespace rules = game::rules;

// The rule set is put in place before beginMatch and beginRack run, so both see the set under
// test. The state comes back by value, which gives each caller its own match to alter.
MatchState match(MatchState::RULE_SET set) {
  MatchState s;
  s.gameMode = MatchState::CLASSIC;
  s.modeType = MatchState::TWO_PLAYER;
  s.ruleSet = set;
  rules::beginMatch(s);
  rules::beginRack(s);
  return s;
}

// One shot of `shooter` that pockets `pieces` (and the striker if `striker`).
rules::ShotOutcome shot(MatchState& s, TURN shooter, std::initializer_list<int> pieces,
                        bool striker = false) {
  // The list keeps the order in which the pieces fell, and resolveShot changes the caller's state
  // in place. Calls on the same state therefore play one after another, as the shots of one match.
  const std::vector<int> list(pieces);
  return rules::resolveShot(s, shooter, list, striker);
}

// Gathers the pieces sent back to the board in the order of their effects, so a comparison with a
// list checks the order as well as the pieces.
std::vector<int> returned(const rules::ShotOutcome& o) {
  std::vector<int> out;
  for (const Effect& e : o.rest.effects) {
    if (e.kind == EffectKind::ReturnPiece) out.push_back(e.piece);
  }
  return out;
}

// The pieces on the board are the rack less what is pocketed: every coin counted once.
void expectCountsAgree(const MatchState& s) {
  // Pieces 0 to 8 are white and counted at index 0, player 1's side; 9 to 17 are black at index 1.
  // The queen, 18, belongs to neither count, so a pocketed queen must not disturb them.
  int white = 0;
  int black = 0;
  for (int k = 0; k < 9; ++k) white += s.piecesPocketed.test(std::size_t(k)) ? 1 : 0;
  for (int k = 9; k < 18; ++k) black += s.piecesPocketed.test(std::size_t(k)) ? 1 : 0;
  EXPECT_EQ(s.ballsPottedArray[0], white);
  EXPECT_EQ(s.ballsPottedArray[1], black);
}

TEST(OfficialRules, TheQueenBeforeAnOwnCoinGoesBackAndEarnsNothing) {
  MatchState s = match(MatchState::OFFICIAL_RULES);
  const rules::ShotOutcome o = shot(s, PLAYER_1, {18});
  EXPECT_EQ(returned(o), std::vector<int>{18});
  EXPECT_EQ(s.curQueenState, MatchState::ON_BOARD);
  EXPECT_EQ(o.turn, PLAYER_2);
  // The state and the pocketed set must agree: a queen that went back may not stay marked as
  // pocketed, or the board would lack a piece the rules still count on.
  EXPECT_FALSE(s.piecesPocketed.test(18));

  // With one own coin down she waits for her cover, and the shooter goes on.
  MatchState t = match(MatchState::OFFICIAL_RULES);
  (void)shot(t, PLAYER_1, {1});
  // Coin 1 went down in an earlier shot, which is what makes the difference from the first half:
  // the same {18} now leaves her pending instead of returning her at once.
  const rules::ShotOutcome w = shot(t, PLAYER_1, {18});
  EXPECT_EQ(t.curQueenState, MatchState::WAIT_COVER);
  EXPECT_EQ(w.turn, PLAYER_1);
  EXPECT_TRUE(returned(w).empty());
}

TEST(OfficialRules, TheCoverComesOnTheSameOrTheNextShotOrTheQueenGoesBack) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> shots;  // all by player 1, after one own coin down
    MatchState::QUEEN_STATE queen;
    TURN next;
  };
  // Each inner list is one shot. In {{18}, {12}} the queen falls first and waits, then black coin
  // 12 follows; it is player 2's colour, so it does not cover her for player 1 and she returns.
  // {{2, 18}} shows that the order within a shot does not matter.
  const std::vector<Case> cases = {
      {"own coin in the same shot", {{18, 2}}, MatchState::POTTED_BY_P1, PLAYER_1},
      {"own coin before her in the same shot", {{2, 18}}, MatchState::POTTED_BY_P1, PLAYER_1},
      {"own coin on the next shot", {{18}, {3}}, MatchState::POTTED_BY_P1, PLAYER_1},
      {"cover missed on the next shot", {{18}, {}}, MatchState::ON_BOARD, PLAYER_2},
      {"only an opponent's coin next", {{18}, {12}}, MatchState::ON_BOARD, PLAYER_2},
  };
  for (const Case& c : cases) {
    MatchState s = match(MatchState::OFFICIAL_RULES);
    (void)shot(s, PLAYER_1, {0});
    TURN next = PLAYER_1;
    for (const std::vector<int>& pieces : c.shots) {
      // Player 1 can take every shot because a queen waiting for her cover leaves the turn with
      // the shooter. The value is overwritten each time, so the turn after the last shot is the
      // one compared.
      next = rules::resolveShot(s, PLAYER_1, pieces, false).turn;
    }
    EXPECT_EQ(s.curQueenState, c.queen) << c.what;
    EXPECT_EQ(next, c.next) << c.what;
    // Her pocketed bit is checked apart from her state: it must be set when she was covered and
    // clear when she went back.
    EXPECT_EQ(s.piecesPocketed.test(18), c.queen != MatchState::ON_BOARD) << c.what;
    expectCountsAgree(s);
  }
}

TEST(OfficialRules, AStrikerFoulGivesBackTheShotsCoinsAndADuePaidLater) {
  MatchState s = match(MatchState::OFFICIAL_RULES);
  // Nothing of one's own down: the due is owed, and the shot's own coin comes back.
  const rules::ShotOutcome foul = shot(s, PLAYER_2, {10, 4}, true);
  // Coin 10 is player 2's own and comes back. Coin 4 is white, so it stays down and counts for
  // player 1, which gives {1, 0} below. With 10 returned, player 2 has no coin left to pay with,
  // hence the due at index 1.
  EXPECT_EQ(returned(foul), std::vector<int>{10});
  EXPECT_EQ(s.duesOwed, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(foul.turn, PLAYER_1);
  EXPECT_EQ(s.ballsPottedArray, (std::array<int, 2>{1, 0}));

  // The next own coin pays it: one pocketed own coin goes back.
  const rules::ShotOutcome pay = shot(s, PLAYER_2, {13});
  // Coin 13 is player 2's sole pocketed coin, so it is the one that pays: the count goes from 1
  // back to 0 and the due from 1 to 0. Having pocketed an own coin still keeps the turn.
  EXPECT_EQ(returned(pay), std::vector<int>{13});
  EXPECT_EQ(s.duesOwed, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(s.ballsPottedArray[1], 0);
  EXPECT_EQ(pay.turn, PLAYER_2);

  // With own coins down, a foul pays at once: the shot's own coins and the lowest other.
  MatchState t = match(MatchState::OFFICIAL_RULES);
  (void)shot(t, PLAYER_1, {5, 7});
  const rules::ShotOutcome at = shot(t, PLAYER_1, {2}, true);
  // The order matters here: 2 comes first as the coin of the foul shot, then 5 as the lower of 5
  // and 7. Coin 7 stays down, so the count is 1 and nothing is owed.
  EXPECT_EQ(returned(at), (std::vector<int>{2, 5}));
  EXPECT_EQ(t.ballsPottedArray[0], 1);
  EXPECT_EQ(t.duesOwed, (std::array<int, 2>{0, 0}));
  expectCountsAgree(t);
}

TEST(OfficialRules, TheLastCoinDecidesTheBoardAndItsPoints) {
  struct Case {
    const char* what;
    TURN shooter;
    std::vector<int> before;  // pocketed earlier by the shooter's opponent and the shooter
    std::vector<int> last;
    MatchState::QUEEN_STATE queen;
    TURN winner;
    int points;
  };
  // Eight whites leave coin 8 as the last of its colour, so the single coin in `last` finishes the
  // board. Adding 9 to 12 leaves five black coins, the 5 points of the second case.
  const std::vector<int> eightWhite{0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<int> eightWhiteFourBlack = eightWhite;
  eightWhiteFourBlack.insert(eightWhiteFourBlack.end(), {9, 10, 11, 12});
  const std::vector<Case> cases = {
      {"own last coin with the queen covered: 9 black left + 3", PLAYER_1, eightWhite, {8},
       MatchState::POTTED_BY_P1, PLAYER_1, 12},
      {"own last coin, the opponent covered: no queen points", PLAYER_1, eightWhiteFourBlack,
       {8}, MatchState::POTTED_BY_P2, PLAYER_1, 5},
      {"own last coin with the queen up loses: 0 left + 3", PLAYER_1, eightWhite, {8},
       MatchState::ON_BOARD, PLAYER_2, 3},
      {"the opponent's last coin loses: own 9 left + 3", PLAYER_2, eightWhite, {8},
       MatchState::POTTED_BY_P2, PLAYER_1, 12},
  };
  for (const Case& c : cases) {
    MatchState s = match(MatchState::OFFICIAL_RULES);
    // The earlier coins are booked one by one without resolving a shot, so no turn change or board
    // end comes in before the final shot.
    for (const int k : c.before) (void)rules::piecePocketed(s, c.shooter, k);
    // The queen's state is set by hand after the coins, which lets each case choose who covered
    // her without playing the shots that would lead there.
    s.curQueenState = c.queen;
    const rules::ShotOutcome o =
        rules::resolveShot(s, c.shooter, std::vector<int>(c.last.begin(), c.last.end()), false);
    // The end of a board is not the end of the match: with at most 12 points after the first
    // board, the match goes on. The effects must announce both the finished board and the next
    // one.
    EXPECT_FALSE(o.decided) << c.what;
    EXPECT_TRUE(o.rest.effects.contains(EffectKind::BoardEnd)) << c.what;
    EXPECT_TRUE(o.rest.effects.contains(EffectKind::NextBoard)) << c.what;
    const int w = int(c.winner);
    // The points are read after the next board has been racked, so starting a board must clear the
    // counts and the queen but leave the finished board's points readable.
    EXPECT_EQ(s.boardPoints[std::size_t(w)], c.points) << c.what;
    EXPECT_EQ(s.matchPoints[std::size_t(w)], c.points) << c.what;
    EXPECT_EQ(s.matchPoints[std::size_t(1 - w)], 0) << c.what;
    // The next board: racked afresh, player 2 breaks it.
    EXPECT_EQ(s.boardNumber, 2) << c.what;
    EXPECT_EQ(o.turn, PLAYER_2) << c.what;
    EXPECT_EQ(s.ballsPottedArray, (std::array<int, 2>{0, 0})) << c.what;
    EXPECT_EQ(s.curQueenState, MatchState::ON_BOARD) << c.what;
    EXPECT_EQ(s.strikeCount, 0) << c.what;
    EXPECT_TRUE(s.piecesPocketed.none()) << c.what;
  }
}

TEST(OfficialRules, TheQueenScoresOnlyUpToTwentyOnePoints) {
  // These two scores sit on either side of the limit. One black coin, 17, is left when white is
  // cleared, so the board is worth 1 + 3 = 4 at 21 points but just 1 at 22.
  for (const int before : {21, 22}) {
    MatchState s = match(MatchState::OFFICIAL_RULES);
    s.matchPoints = {before, 0};
    // Board 2 is well short of the eighth, so the limit on the number of boards has no part in
    // this result.
    s.boardNumber = 2;
    for (int k = 0; k < 8; ++k) (void)rules::piecePocketed(s, PLAYER_1, k);
    for (int k = 9; k < 17; ++k) (void)rules::piecePocketed(s, PLAYER_2, k);
    s.curQueenState = MatchState::POTTED_BY_P1;
    (void)shot(s, PLAYER_1, {8});
    EXPECT_EQ(s.boardPoints[0], before <= 21 ? 4 : 1) << before;
  }
}

TEST(OfficialRules, TheMatchEndsAtTwentyFiveOrAfterEightBoardsUnlessTied) {
  struct Case {
    const char* what;
    int board;
    std::array<int, 2> before;
    bool decided;
    int winner;
    int nextBoard;
  };
  // Player 1 wins each board below by 9 points (queen covered by player 2).
  const std::vector<Case> cases = {
      {"25 reached mid-match", 3, {16, 4}, true, 0, 3},
      {"short of 25 mid-match", 3, {15, 4}, false, 0, 4},
      {"the leader after board 8", 8, {2, 5}, true, 0, 8},
      {"a tie after board 8 plays a ninth", 8, {0, 9}, false, 0, 9},
      {"still tied after board 9 plays a tenth", 9, {1, 10}, false, 0, 10},
  };
  // Nine black coins stay up and the opponent's queen adds nothing, so player 1 gains 9 each time:
  // 16 + 9 = 25 ends the match, 15 + 9 = 24 does not. On board 8, 2 + 9 = 11 beats 5, while 0 + 9
  // only draws level with 9 and calls for another board.
  for (const Case& c : cases) {
    MatchState s = match(MatchState::OFFICIAL_RULES);
    s.boardNumber = c.board;
    s.matchPoints = c.before;
    for (int k = 0; k < 8; ++k) (void)rules::piecePocketed(s, PLAYER_1, k);
    s.curQueenState = MatchState::POTTED_BY_P2;
    const rules::ShotOutcome o = shot(s, PLAYER_1, {8});
    EXPECT_EQ(o.decided, c.decided) << c.what;
    EXPECT_EQ(s.matchPoints[0], c.before[0] + 9) << c.what;
    // In the undecided rows the winner is a filler, so it is compared just for matches that ended.
    if (c.decided) {
      EXPECT_EQ(s.gameWinner, c.winner) << c.what;
      EXPECT_TRUE(o.rest.effects.contains(EffectKind::MatchEndAfterMessage)) << c.what;
    }
    // A decided match keeps the number of its last board; an undecided one has already moved to
    // the next.
    EXPECT_EQ(s.boardNumber, c.nextBoard) << c.what;
  }
}

TEST(FreestyleRules, AnyCoinScoresAndTheTurnGoesOnWhileThePlayerPockets) {
  MatchState s = match(MatchState::FREESTYLE_RULES);
  // A white coin is worth 20 and a black one 10 whoever pockets it, so player 1 gets 20 + 10 = 30
  // even though 12 is black.
  rules::ShotOutcome o = shot(s, PLAYER_1, {0, 12});
  EXPECT_EQ(s.boardPoints, (std::array<int, 2>{30, 0}));
  EXPECT_EQ(o.turn, PLAYER_1);
  // Coin 3 covers the queen in the same shot, so her 50 and its 20 are added to the 30 already
  // there, giving 100.
  o = shot(s, PLAYER_1, {18, 3});
  EXPECT_EQ(s.curQueenState, MatchState::POTTED_BY_P1);
  EXPECT_EQ(s.boardPoints[0], 30 + 20 + 50);
  o = shot(s, PLAYER_1, {});
  EXPECT_EQ(o.turn, PLAYER_2);
  // A queen with no cover on the next shot goes back.
  MatchState q = match(MatchState::FREESTYLE_RULES);
  (void)shot(q, PLAYER_2, {18});
  EXPECT_EQ(q.curQueenState, MatchState::WAIT_COVER);
  // The empty shot is the cover attempt. It both sends the queen back and passes the turn, the
  // same outcome as a missed cover under the official rules.
  o = shot(q, PLAYER_2, {});
  EXPECT_EQ(returned(o), std::vector<int>{18});
  EXPECT_EQ(q.curQueenState, MatchState::ON_BOARD);
  EXPECT_EQ(o.turn, PLAYER_1);
}

TEST(FreestyleRules, TheStrikerCostsTwentyAndTheLastCoinNeverBelowZero) {
  struct Case {
    const char* what;
    std::vector<int> before;
    int after;
    std::vector<int> back;
  };
  // In the second case 20 + 10 = 30 loses 20 for the striker and 10 for the returned black coin,
  // leaving 0. In the third, coin 3 returns because it fell last, unlike the official rules, where
  // the lowest coin pays. In the first, 0 - 20 is held at 0.
  const std::vector<Case> cases = {
      {"nothing pocketed: 0 stays 0", {}, 0, {}},
      {"white then black: the black comes back", {0, 10}, 0, {10}},
      {"three whites: 60 - 20 - 20", {1, 2, 3}, 20, {3}},
  };
  for (const Case& c : cases) {
    MatchState s = match(MatchState::FREESTYLE_RULES);
    // One shot per coin makes the order of pocketing plain, which the rule needs to find the last
    // coin.
    for (const int k : c.before) (void)shot(s, PLAYER_1, {k});
    const rules::ShotOutcome o = shot(s, PLAYER_1, {}, true);
    EXPECT_EQ(s.boardPoints[0], c.after) << c.what;
    EXPECT_EQ(returned(o), c.back) << c.what;
    EXPECT_EQ(o.turn, PLAYER_2) << c.what;
    expectCountsAgree(s);
  }
}

TEST(FreestyleRules, TheBoardEndsWhenTheLeadCannotBeClosedOrEveryCoinIsDown) {
  // Player 1 leads by 170 with 160 (one white, fourteen black, queen 50... ) left: clinched.
  MatchState s = match(MatchState::FREESTYLE_RULES);
  for (int k = 0; k < 8; ++k) (void)rules::piecePocketed(s, PLAYER_1, k);  // 160
  for (int k = 9; k < 10; ++k) (void)rules::piecePocketed(s, PLAYER_1, k);  // 170
  // Left: one white (20), eight black (80), the queen (50) = 150 < 170.
  const rules::ShotOutcome o = shot(s, PLAYER_2, {});
  EXPECT_TRUE(o.decided);
  EXPECT_EQ(s.gameWinner, 0);
  EXPECT_EQ(s.matchPoints, (std::array<int, 2>{170, 0}));
  // The points left can still be read after the decision, so ending the board here must not rack a
  // new one.
  EXPECT_EQ(rules::freestylePointsLeft(s), 150);

  // A lead equal to what is left is not yet a clinch.
  MatchState t = match(MatchState::FREESTYLE_RULES);
  for (int k = 0; k < 8; ++k) (void)rules::piecePocketed(t, PLAYER_1, k);  // 160 vs 0
  (void)rules::piecePocketed(t, PLAYER_2, 9);                                 // 160 vs 10
  // Left: 20 + 80 + 50 = 150, the lead 150.
  EXPECT_FALSE(shot(t, PLAYER_2, {}).decided);

  // Every coin down, level on points: the queen's cover decides.
  MatchState u = match(MatchState::FREESTYLE_RULES);
  for (int k = 0; k < 18; ++k) (void)rules::piecePocketed(u, k < 9 ? PLAYER_1 : PLAYER_2, k);
  // Booked coin by coin the points would be 180 to 90, so they are overwritten to force the draw.
  // With no points between the players, the queen's holder wins although the other one took the
  // last shot.
  u.boardPoints = {150, 150};
  u.curQueenState = MatchState::POTTED_BY_P2;
  const rules::ShotOutcome all = shot(u, PLAYER_1, {});
  EXPECT_TRUE(all.decided);
  EXPECT_EQ(u.gameWinner, 1);
}

TEST(NoQueenRules, TheOwnNinthCoinWinsAndTheStrikerCostsAnOwnCoin) {
  MatchState s = match(MatchState::NO_QUEEN_RULES);
  // The set is played without a queen, so clearing a colour needs no cover and no check of her
  // state.
  EXPECT_FALSE(rules::rackHasQueen(s));
  // A striker foul returns one own pocketed coin and ends the turn.
  (void)shot(s, PLAYER_2, {9, 11});
  rules::ShotOutcome o = shot(s, PLAYER_2, {}, true);
  // Of 9 and 11 the lower one is returned, leaving 11 as the single coin counted below.
  EXPECT_EQ(returned(o), std::vector<int>{9});
  EXPECT_EQ(o.turn, PLAYER_1);
  EXPECT_EQ(s.ballsPottedArray[1], 1);
  // An opponent's coin stays pocketed for them and ends the turn unless an own one fell.
  o = shot(s, PLAYER_1, {12});
  EXPECT_EQ(o.turn, PLAYER_2);
  EXPECT_EQ(s.ballsPottedArray[1], 2);
  // Coin 0 helps player 1 and coin 13 is the shooter's own. One own coin is enough to keep the
  // turn, whatever else falls with it.
  o = shot(s, PLAYER_2, {0, 13});
  EXPECT_EQ(o.turn, PLAYER_2);
  // The first to clear their own colour wins, with no queen to wait for.
  for (int k = 1; k < 8; ++k) (void)rules::piecePocketed(s, PLAYER_1, k);
  // White coin 0 was pocketed by player 2 but counts for its colour, so with 1 to 7 this is the
  // ninth white coin and player 1 wins.
  o = shot(s, PLAYER_1, {8});
  EXPECT_TRUE(o.decided);
  EXPECT_EQ(s.gameWinner, 0);
}

TEST(RuleSets, TheClassicSetStillLosesForAColourClearedBeforeTheQueen) {
  MatchState s = match(MatchState::CLASSIC_RULES);
  for (int k = 0; k < 8; ++k) (void)rules::piecePocketed(s, PLAYER_1, k);
  // The queen is still on the board when the ninth white coin falls, so the match goes to index 1,
  // player 2. Unlike the official set, the classic one decides the match there and keeps no
  // points.
  const rules::ShotOutcome o = shot(s, PLAYER_1, {8});
  EXPECT_TRUE(o.decided);
  EXPECT_EQ(s.gameWinner, 1);
  EXPECT_FALSE(rules::hasPoints(s));
}

}  // namespace

namespace {

TEST(OfficialRules, AStrokeTimerRunningOutPassesTheTurnAndLosesAWaitingQueen) {
  struct Case {
    const char* what;
    MatchState::RULE_SET set;
    std::vector<std::vector<int>> before;  // shots of player 1 first
    TURN next;
    MatchState::QUEEN_STATE queen;
  };
  // The second case pockets coin 0 first, so the queen is really waiting when time runs out rather
  // than being returned by her own shot. The third shows that the call leaves the turn alone under
  // another rule set.
  const std::vector<Case> cases = {
      {"nothing waiting", MatchState::OFFICIAL_RULES, {}, PLAYER_2, MatchState::ON_BOARD},
      {"the queen waiting for this stroke", MatchState::OFFICIAL_RULES, {{0}, {18}}, PLAYER_2,
       MatchState::ON_BOARD},
      {"no timer outside the official rules", MatchState::CLASSIC_RULES, {}, PLAYER_1,
       MatchState::ON_BOARD},
  };
  for (const Case& c : cases) {
    MatchState s = match(c.set);
    for (const std::vector<int>& pieces : c.before) {
      (void)rules::resolveShot(s, PLAYER_1, pieces, false);
    }
    // The turn goes in as a variable that the call may change, so it starts as player 1 and is
    // read again afterwards.
    TURN turn = PLAYER_1;
    (void)rules::strokeTimeUp(s, turn);
    EXPECT_EQ(turn, c.next) << c.what;
    EXPECT_EQ(s.curQueenState, c.queen) << c.what;
    EXPECT_FALSE(s.piecesPocketed.test(18)) << c.what;
  }
}

}  // namespace
