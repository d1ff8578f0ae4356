// The carrom rules on a plain match state, without the engine or physics: pocketing, the
// striker foul, the resolution at rest and the time-trial clock, as tables of cases.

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
using game::rules::Effects;
using game::rules::Message;
namespace rules = game::rules;

// Sets the mode and the type and leaves the other fields as MatchState initialises them. The
// tables rely on that start: one white coin pocketed must give exactly {1, 0} with the queen still
// ON_BOARD.
MatchState classic() {
  MatchState s;
  s.gameMode = MatchState::CLASSIC;
  s.modeType = MatchState::TWO_PLAYER;
  return s;
}

// Pockets the pieces as shots of `shooter` would, without resolving a rest.
void pocket(MatchState& s, TURN shooter, std::initializer_list<int> pieces) {
  // The effects are dropped because callers want the state left behind. No beginShot runs here
  // either, so flags such as ballPottedInThisTurn stay as the last piece left them.
  for (const int k : pieces) (void)rules::piecePocketed(s, shooter, k);
}

// Keeps the order and the repeats, so one comparison checks both which effects came out and in
// what sequence. Piece and player are lost here and need their own checks.
std::vector<EffectKind> kinds(const Effects& effects) {
  std::vector<EffectKind> out;
  for (const Effect& e : effects) out.push_back(e.kind);
  return out;
}

// The slots of ballsPottedArray follow the colour's owner, not the shooter: in these cases slot 0
// counts white and slot 1 black. Player 2 pocketing 18 and then 2 therefore gives {1, 0}. The
// queen, piece 18, adds to neither slot.
TEST(ClassicRulesModel, PocketingCountsForTheColourAndCoversTheQueenInOrder) {
  struct Case {
    const char* what;
    TURN shooter;
    std::vector<int> pieces;
    MatchState::QUEEN_STATE queen;
    std::array<int, 2> potted;
    // Whether the shot earned another turn. The queen earns it by herself, and an opponent's coin
    // after her does not take it back: {18, 2} by player 2 stays true, while {9} by player 1 is
    // false.
    bool earned;
    std::vector<Message> messages;
  };
  const std::vector<Case> cases = {
      {"own white coin", PLAYER_1, {0}, MatchState::ON_BOARD, {1, 0}, true, {}},
      {"opponent's coin earns nothing", PLAYER_1, {9}, MatchState::ON_BOARD, {0, 1}, false, {}},
      {"queen then own coin covers", PLAYER_1, {18, 3}, MatchState::POTTED_BY_P1, {1, 0}, true,
       {Message::QueenNeedsCover, Message::QueenCovered}},
      {"own coin then queen waits", PLAYER_2, {12, 18}, MatchState::WAIT_COVER, {0, 1}, true,
       {Message::QueenNeedsCover}},
      {"queen then opponent's coin waits", PLAYER_2, {18, 2}, MatchState::WAIT_COVER, {1, 0},
       true, {Message::QueenNeedsCover}},
  };
  for (const Case& c : cases) {
    MatchState s = classic();
    // Called once per case and before the loop, so all pieces of the case belong to the same shot.
    rules::beginShot(s);
    std::vector<Message> messages;
    for (const int k : c.pieces) {
      for (const Effect& e : rules::piecePocketed(s, c.shooter, k)) {
        // Effects of other kinds are passed over, so the table fixes the messages and their order
        // but not what else a pocket may report.
        if (e.kind == EffectKind::ShowMessage) messages.push_back(e.message);
      }
    }
    EXPECT_EQ(s.curQueenState, c.queen) << c.what;
    EXPECT_EQ(s.ballsPottedArray, c.potted) << c.what;
    EXPECT_EQ(s.ballPottedInThisTurn, c.earned) << c.what;
    EXPECT_EQ(messages, c.messages) << c.what;
    // The total does include the queen: {18, 3} gives 2 here beside {1, 0} in the slots.
    EXPECT_EQ(s.ballsPottedCount, int(c.pieces.size())) << c.what;
    for (const int k : c.pieces) EXPECT_TRUE(s.piecesPocketed.test(std::size_t(k))) << c.what;
  }
}

TEST(ClassicRulesModel, TheCoverMessageNamesTheShooter) {
  MatchState s = classic();
  // The QueenNeedsCover message of this first pocket is thrown away by the helper, so the effects
  // below belong to the covering coin alone.
  pocket(s, PLAYER_2, {18});
  const Effects e = rules::piecePocketed(s, PLAYER_2, 10);
  // Must stop the test on failure, since the next lines read element 0.
  ASSERT_EQ(e.size(), 1);
  EXPECT_EQ(e[0].message, Message::QueenCovered);
  EXPECT_EQ(e[0].player, PLAYER_2);
}

TEST(ClassicRulesModel, TheRestDecidesTheTurnTheFoulAndTheWin) {
  struct Case {
    const char* what;
    TURN shooter;
    std::vector<int> before;  // pocketed by earlier shots (not resolved again)
    std::vector<int> shot;    // pocketed by this shot
    bool striker;
    // Forced onto the state after the earlier pieces are pocketed, so it may differ from what
    // those pockets alone would lead to.
    MatchState::QUEEN_STATE queenBefore;
    // For a decided match this is still the shooter, because the turn does not pass once there is
    // a winner.
    TURN next;
    bool decided;
    // Compared just for decided cases; the 0 in the other rows has no meaning.
    int winner;
    // Compared in order, so a returned coin has to come before the queen.
    std::vector<int> returned;
    std::array<int, 2> potted;
  };
  // One short of the nine white coins. Piece 8 completes the colour and gives {9, 0}, whoever
  // pockets it.
  const std::vector<int> eightWhite{0, 1, 2, 3, 4, 5, 6, 7};
  // In the foul with an own coin, player 2 has 14, 10 and 12 down. The lowest index, 10, comes
  // back rather than the coin of this shot, which leaves {0, 2}.
  const std::vector<Case> cases = {
      {"nothing pocketed passes", PLAYER_1, {}, {}, false, MatchState::ON_BOARD, PLAYER_2, false,
       0, {}, {0, 0}},
      {"own coin plays again", PLAYER_1, {}, {4}, false, MatchState::ON_BOARD, PLAYER_1, false, 0,
       {}, {1, 0}},
      {"opponent's coin only passes", PLAYER_1, {}, {11}, false, MatchState::ON_BOARD, PLAYER_2,
       false, 0, {}, {0, 1}},
      {"striker with nothing pocketed: no penalty", PLAYER_2, {}, {}, true, MatchState::ON_BOARD,
       PLAYER_1, false, 0, {}, {0, 0}},
      {"striker with an own coin: lowest returns, turn passes", PLAYER_2, {14, 10}, {12}, true,
       MatchState::ON_BOARD, PLAYER_1, false, 0, {10}, {0, 2}},
      {"uncovered queen returns when the turn passes", PLAYER_1, {18}, {}, false,
       MatchState::WAIT_COVER, PLAYER_2, false, 0, {18}, {0, 0}},
      {"foul with the queen waiting: coin, then queen", PLAYER_1, {2, 18}, {}, true,
       MatchState::WAIT_COVER, PLAYER_2, false, 0, {2, 18}, {0, 0}},
      {"opponent clears my colour with the queen covered: I win", PLAYER_2, eightWhite, {8},
       false, MatchState::POTTED_BY_P1, PLAYER_2, true, 0, {}, {9, 0}},
      {"own ninth coin with the queen on the board loses", PLAYER_1, eightWhite, {8}, false,
       MatchState::ON_BOARD, PLAYER_1, true, 1, {}, {9, 0}},
      {"the win comes before the foul", PLAYER_1, eightWhite, {8}, true,
       MatchState::POTTED_BY_P2, PLAYER_1, true, 0, {}, {9, 0}},
  };
  for (const Case& c : cases) {
    MatchState s = classic();
    // Earlier pieces go through the rules rather than being set by hand, so the pocketed bits, the
    // slots and the total agree.
    for (const int k : c.before) (void)rules::piecePocketed(s, c.shooter, k);
    // Has to follow the loop, which changes the queen's state itself. Without it the cases with
    // eight white coins would keep the queen ON_BOARD and could not show a win.
    s.curQueenState = c.queenBefore;
    const std::vector<int>& shot = c.shot;
    // The shot must start with a clean slate here: with 18 among the earlier pieces and an empty
    // shot, the turn is expected to pass although pocketing the queen had earned one.
    const rules::ShotOutcome outcome = rules::resolveShot(s, c.shooter, shot, c.striker);
    EXPECT_EQ(outcome.turn, c.next) << c.what;
    EXPECT_EQ(outcome.decided, c.decided) << c.what;
    if (c.decided) {
      EXPECT_EQ(s.gameWinner, c.winner) << c.what;
    }
    std::vector<int> returned;
    for (const Effect& e : outcome.rest.effects) {
      if (e.kind == EffectKind::ReturnPiece) returned.push_back(e.piece);
    }
    EXPECT_EQ(returned, c.returned) << c.what;
    EXPECT_EQ(s.ballsPottedArray, c.potted) << c.what;
    // A returned piece must also lose its pocketed bit, or it would be on the board and counted as
    // down at once.
    for (const int k : returned) EXPECT_FALSE(s.piecesPocketed.test(std::size_t(k))) << c.what;
    EXPECT_EQ(s.turnSwitchedJustNowCheck, c.next != c.shooter) << c.what;
    // The striker flag is cleared even when the foul shot wins the match.
    EXPECT_FALSE(s.cueBallPotted) << c.what;
  }
}

TEST(ClassicRulesModel, TheTurnPassesBetweenTheReturnedCoinAndTheQueen) {
  MatchState s = classic();
  // Leaves player 1 with one coin down and the queen waiting for cover, since she came after the
  // coin.
  pocket(s, PLAYER_1, {5, 18});
  // Set directly instead of through strikerPocketed, so the effects compared below come from the
  // rest alone.
  s.cueBallPotted = true;
  // An earned turn does not save the shooter: the foul still passes it.
  s.ballPottedInThisTurn = true;
  TURN turn = PLAYER_1;
  const rules::RestOutcome out = rules::resolveAtRest(s, turn);
  // Coin 5 returns while the turn is still player 1's; the queen returns as a result of the pass,
  // so she comes after it.
  EXPECT_EQ(kinds(out.effects), (std::vector<EffectKind>{EffectKind::ReturnPiece,
                                                          EffectKind::TurnPassed,
                                                          EffectKind::ReturnPiece}));
  // TurnPassed carries the player who receives the turn.
  EXPECT_EQ(out.effects[1].player, PLAYER_2);
  EXPECT_EQ(s.curQueenState, MatchState::ON_BOARD);
}

TEST(ClassicRulesModel, NothingHappensOnceTheMatchIsOver) {
  MatchState s = classic();
  s.bGameOver = true;
  const MatchState before = s;
  EXPECT_TRUE(rules::piecePocketed(s, PLAYER_1, 3).empty());
  EXPECT_TRUE(rules::strikerPocketed(s, PLAYER_1).empty());
  TURN turn = PLAYER_1;
  // The turn is handed over by reference, so the next check shows that it was left untouched.
  EXPECT_TRUE(rules::resolveAtRest(s, turn).effects.empty());
  EXPECT_EQ(turn, PLAYER_1);
  EXPECT_EQ(s.ballsPottedCount, before.ballsPottedCount);
  EXPECT_FALSE(s.cueBallPotted);
}

// The bonus is 10 seconds less the rack number, but at least 1: rack 1 gives 9, racks 9 and 14
// both give 1. The queen's 250 points are multiplied, so 2.5 gives 625 and 1.5 gives 375.
TEST(TimeTrialRulesModel, PocketsScoreAndLengthenTheStreakWithABonusByRack) {
  struct Case {
    int rack;
    float multiplier;
    int bonus;
    int score;
  };
  for (const Case& c : std::vector<Case>{{0, 1.0f, 10, 250}, {1, 2.5f, 9, 625},
                                         {9, 1.0f, 1, 250}, {14, 1.5f, 1, 375}}) {
    MatchState s;
    s.gameMode = MatchState::TIME_TRIAL;
    s.modeType = MatchState::SOLO;
    s.ttCurrentTime = 100;
    s.ttCurrentRackNum = c.rack;
    s.ttScoreMultiplier = c.multiplier;
    const Effects e = rules::piecePocketed(s, PLAYER_1, 18);
    EXPECT_EQ(s.ttCurrentTime, 100 + c.bonus) << c.rack;
    EXPECT_EQ(s.scoreValue, c.score) << c.rack;
    EXPECT_EQ(s.ttBackToBackPots, 1);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[1].kind, EffectKind::StreakSlotFilled);
    EXPECT_EQ(e[1].sprite, rules::SlotSprite::Queen);
  }
}

TEST(TimeTrialRulesModel, TheSeventhPieceOfAStreakFillsNoSlot) {
  MatchState s;
  s.gameMode = MatchState::TIME_TRIAL;
  // Six in a row already fill the slots, so the next pocket is the seventh.
  s.ttBackToBackPots = 6;
  EXPECT_FALSE(rules::piecePocketed(s, PLAYER_1, 2).contains(EffectKind::StreakSlotFilled));
}

// A streak adds half a point per piece, so 3 pieces take 1 to 2.5 and 6 take it to 4. A miss
// without a streak costs half a point, but not below 1.
TEST(TimeTrialRulesModel, TheRestTurnsTheStreakIntoMultiplier) {
  struct Case {
    const char* what;
    float before;
    int streak;
    bool earned;
    bool striker;
    float after;
  };
  const std::vector<Case> cases = {
      {"streak of 3 then a miss", 1.0f, 3, false, false, 2.5f},
      {"a miss without a streak at 1 stays 1", 1.0f, 0, false, false, 1.0f},
      {"a miss without a streak", 2.0f, 0, false, false, 1.5f},
      {"a streak of six settles while it goes on", 1.0f, 6, true, false, 4.0f},
      {"only the striker at 3: 2.5 after the foul, 2 at rest", 3.0f, 0, false, true, 2.0f},
  };
  for (const Case& c : cases) {
    MatchState s;
    s.gameMode = MatchState::TIME_TRIAL;
    s.modeType = MatchState::SOLO;
    s.ttScoreMultiplier = c.before;
    s.ttBackToBackPots = c.streak;
    s.ttCurrentTime = 200;
    s.ballPottedInThisTurn = c.earned;
    // The foul comes before the rest and each takes its own half point: 3 becomes 2.5, then 2. The
    // foul also costs 30 seconds, hence 170 from 200.
    if (c.striker) (void)rules::strikerPocketed(s, PLAYER_1);
    TURN turn = PLAYER_1;
    (void)rules::resolveAtRest(s, turn);
    EXPECT_FLOAT_EQ(s.ttScoreMultiplier, c.after) << c.what;
    EXPECT_EQ(s.ttCurrentTime, c.striker ? 170 : 200) << c.what;
    // A solo player keeps the turn even after a miss or a foul.
    EXPECT_EQ(turn, PLAYER_1) << c.what;
  }
}

TEST(TimeTrialRulesModel, AClearedRackComesBackAndTheClockEndsTheRun) {
  MatchState s;
  s.gameMode = MatchState::TIME_TRIAL;
  s.modeType = MatchState::SOLO;
  // Stands in for pocketing the whole rack; the rest looks at this total to find the rack cleared.
  s.ballsPottedCount = MatchState::TOTAL_BALLS_COUNT;
  s.ballPottedInThisTurn = true;
  TURN turn = PLAYER_1;
  EXPECT_TRUE(rules::resolveAtRest(s, turn).effects.contains(EffectKind::NextSoloRack));
  EXPECT_EQ(s.ttCurrentRackNum, 1);

  // The run starts at 10 and lasts 240 seconds, so it ends at 250. At 249.5 half a second is left,
  // which counts as 0 whole seconds.
  s.ttGameStartTime = 10;
  s.ttCurrentTime = 240;
  EXPECT_EQ(rules::timeTrialRemaining(s, 10.0f), 240);
  EXPECT_EQ(rules::timeTrialRemaining(s, 249.5f), 0);
  EXPECT_TRUE(rules::timeTrialClock(s, 1).empty());
  EXPECT_FALSE(s.bGameOver);
  const Effects up = rules::timeTrialClock(s, 0);
  // The match is over for the rules at once, although its end screen waits for the message.
  EXPECT_TRUE(s.bGameOver);
  EXPECT_EQ(kinds(up), (std::vector<EffectKind>{EffectKind::ShowMessage,
                                                 EffectKind::MatchEndAfterMessage}));
}

TEST(SoloRulesModel, ChallengesAndPractice) {
  // The last target wins; an obstacle after it in the same shot does not lose.
  MatchState s;
  s.gameMode = MatchState::CHALLENGES;
  s.modeType = MatchState::SOLO;
  s.challengeTargetCount = 2;
  // Black pieces, from 9 on, are the targets; the first of two ends nothing.
  EXPECT_TRUE(rules::piecePocketed(s, PLAYER_1, 9).empty());
  EXPECT_TRUE(rules::piecePocketed(s, PLAYER_1, 10).contains(EffectKind::MatchEndNow));
  EXPECT_TRUE(s.bChallengeWon);

  MatchState lost = s;
  // The copy comes from a won match, so its result is undone by hand; with bGameOver still set the
  // next pocket would be ignored.
  lost.bChallengeWon = false;
  lost.bGameOver = false;
  lost.ballsPottedCount = 0;
  // Piece 0 is white and so an obstacle: pocketing it ends the challenge as lost.
  EXPECT_TRUE(rules::piecePocketed(lost, PLAYER_1, 0).contains(EffectKind::MatchEndNow));
  EXPECT_FALSE(lost.bChallengeWon);

  MatchState foul;
  foul.gameMode = MatchState::CHALLENGES;
  EXPECT_TRUE(rules::strikerPocketed(foul, PLAYER_1).contains(EffectKind::MatchEndAfterMessage));
  EXPECT_TRUE(foul.bGameOver);

  MatchState practice;
  practice.gameMode = MatchState::PRACTICE;
  practice.modeType = MatchState::SOLO;
  // Clearing the practice rack counts even when the last shot earned nothing, and the turn stays
  // with player 1.
  practice.ballPottedInThisTurn = false;
  practice.ballsPottedCount = MatchState::TOTAL_BALLS_COUNT;
  TURN turn = PLAYER_1;
  EXPECT_TRUE(rules::resolveAtRest(practice, turn).effects.contains(
      EffectKind::PracticeRackCleared));
  EXPECT_EQ(practice.practiceCurRackNum, 1);
  EXPECT_EQ(turn, PLAYER_1);
}

}  // namespace
