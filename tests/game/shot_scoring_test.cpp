// The classic scorer ranks played-out shots as the classic rules settle them; the scorers
// of the other rule sets rank them as their own rules do, where those differ.

#include "game/opponent/shot_scoring.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using game::ShotContext;
using game::ShotOutcome;

// The queen follows the coins in the piece numbering: underRules below pockets white from 0 to 8
// and black from 9 to 17, which makes 18 the next index.
constexpr int kQueen = 18;

// Builds a settled shot by hand instead of simulating one. A listed piece is flagged pocketed,
// taken off the resting board and counted, so the three records agree; outcome({9, kQueen}) gives
// a pocketedCount of 2. List an index once only, since a repeat would raise the count without
// pocketing anything more.
ShotOutcome outcome(std::initializer_list<int> pocketed, bool foul = false) {
  ShotOutcome o;
  o.settled = true;
  for (auto& p : o.rest.pieces) p = {{30.0f, 3.6f, 30.0f}, true};  // far from every pocket
  for (const int k : pocketed) {
    o.pocketed[std::size_t(k)] = true;
    o.rest.pieces[std::size_t(k)].active = false;
    ++o.pocketedCount;
  }
  o.strikerPocketed = foul;
  return o;
}

// The arguments come black first, but potted is indexed by player, white at 0 and black at 1,
// hence the swap below. The shooter is 1, so blackToPlay(8, 0, 3) means eight own coins down, no
// white ones and queen state 3.
ShotContext blackToPlay(int blackPotted = 0, int whitePotted = 0, int queen = 0) {
  ShotContext c;
  c.shooter = 1;
  c.potted = {whitePotted, blackPotted};
  c.queenState = queen;
  // Pocket 0 is the corner at -13, -13 and pocket 3 the one at 13, 13. The tests that rest a piece
  // near a pocket rely on these corners: their spots lie one unit short of them on both axes.
  c.pockets = {engine::Vector3(-13, 3.6f, -13), engine::Vector3(13, 3.6f, -13),
               engine::Vector3(-13, 3.6f, 13), engine::Vector3(13, 3.6f, 13)};
  return c;
}

float score(const ShotOutcome& o, const ShotContext& c) {
  return game::ClassicShotScorer().score(o, c);
}

// Only the order of two scores is checked, not their size, so the scorer's weights can be retuned
// as long as these rankings hold. One black coin is already down, which matters to the two queen
// cases.
TEST(ClassicShotScorer, RanksShotsAsTheRulesSettleThem) {
  const ShotContext c = blackToPlay(1);
  struct Better {
    const char* why;
    ShotOutcome better;
    ShotOutcome worse;
  };
  const Better cases[] = {
      {"an own coin beats nothing", outcome({9}), outcome({})},
      {"two own coins beat one", outcome({9, 10}), outcome({9})},
      {"nothing beats an opponent's coin", outcome({}), outcome({0})},
      {"nothing beats a pocketed striker", outcome({}), outcome({}, true)},
      {"an own coin beats the same coin with the striker", outcome({9}), outcome({9}, true)},
      {"the queen with her cover beats a coin alone", outcome({9, kQueen}), outcome({9})},
      {"the queen alone (another shot for her cover) beats nothing", outcome({kQueen}), outcome({})},
  };
  for (const Better& b : cases) {
    EXPECT_GT(score(b.better, c), score(b.worse, c)) << b.why;
  }
}

// The same shot is scored with only the queen's state changed, and the result must swing from
// below -50 to above 50. The wide margins separate a decided match from the gain or loss of an
// ordinary coin.
TEST(ClassicShotScorer, TheLastCoinWinsOnlyOnceTheQueenIsTaken) {
  // Eight black coins down; the ninth clears the colour.
  const ShotOutcome last = outcome({17});
  EXPECT_LT(score(last, blackToPlay(8, 0, /*ON_BOARD*/ 0)), -50.0f);
  EXPECT_GT(score(last, blackToPlay(8, 0, /*POTTED_BY_P2*/ 3)), 50.0f);
  // Clearing the opponent's colour hands them the match.
  EXPECT_LT(score(outcome({8}), blackToPlay(0, 8, 3)), -50.0f);
}

TEST(ClassicShotScorer, AnOpenBoardLeftToTheOpponentCostsMoreThanAClosedOne) {
  const ShotContext c = blackToPlay();
  ShotOutcome open = outcome({});
  open.rest.pieces[0].position = {-12.0f, 3.6f, -12.0f};  // a white coin by a pocket
  EXPECT_LT(score(open, c), score(outcome({}), c));
}

using game::MatchState;

// Black to play under a rule set, its coins and white's already pocketed from the lowest
// index up (black's by black, white's by white), and the match's rules state to match.
ShotContext underRules(int ruleSet, int blackPotted = 0, int whitePotted = 0, int queen = 0,
                       int blackPoints = 0) {
  // The counts, rule set and queen state are written both to the context and to its match, so a
  // scorer finds the same position whichever of the two it reads. Change one and the other must
  // follow.
  ShotContext c = blackToPlay(blackPotted, whitePotted, queen);
  c.ruleSet = ruleSet;
  MatchState& m = c.match;
  m.ruleSet = MatchState::RULE_SET(ruleSet);
  m.strikeCount = 6;
  m.ballsPottedArray = c.potted;
  m.curQueenState = MatchState::QUEEN_STATE(queen);
  m.boardPoints = {0, blackPoints};
  // Marks a piece as down before the shot, credited to player by, with its rank in the pocketing
  // order. With eight white and three black coins, white 0 to 7 go first and black 9 to 11 follow.
  const auto pocket = [&](int k, int by) {
    m.piecesPocketed.set(std::size_t(k));
    m.pocketedBy[std::size_t(k)] = std::int8_t(by);
    m.pocketOrder[std::size_t(k)] = ++m.pocketCount;
    ++m.ballsPottedCount;
  };
  for (int k = 0; k < whitePotted; ++k) pocket(k, 0);
  for (int k = 9; k < 9 + blackPotted; ++k) pocket(k, 1);
  // The queen goes in last and is credited to black in any state but ON_BOARD, waiting for cover
  // included. She adds to ballsPottedCount but not to ballsPottedArray, which holds coins alone.
  if (queen != MatchState::ON_BOARD) pocket(kQueen, 1);
  return c;
}

// An outcome where piece k comes to rest at a pocket's mouth.
ShotOutcome restingAtAPocket(ShotOutcome o, int k) {
  // One unit short of pocket 3 on both axes, with the piece still active. The outcome was passed
  // by value, so the caller's own copy keeps its far-off spot.
  o.rest.pieces[std::size_t(k)].position = {12.0f, 3.6f, 12.0f};
  return o;
}

// The rows are chosen so that a rule set's own scorer and the classic one can be told apart: where
// classicAgrees is false, handing back the classic scorer by mistake would fail the row.
TEST(RuleSetShotScorers, RankOutcomesByTheirOwnRules) {
  constexpr int kOfficial = MatchState::OFFICIAL_RULES;
  constexpr int kFreestyle = MatchState::FREESTYLE_RULES;
  constexpr int kNoQueen = MatchState::NO_QUEEN_RULES;
  constexpr int kCoveredByBlack = MatchState::POTTED_BY_P2;
  struct Case {
    const char* why;
    ShotContext context;
    ShotOutcome better;
    ShotOutcome worse;
    bool classicAgrees;  // whether the classic scorer ranks the two the same way
  };
  // Coins already down fill from the lowest index, so the shots pocket from the top: 17 is still
  // free with eight black coins down, and 8 with eight white ones. In the second official row two
  // white coins are down, so pocketing 17 alone leaves seven to score, while taking 8 as well
  // leaves six.
  const Case cases[] = {
      {"official: a striker foul gives back the shot's three coins and one more",
       underRules(kOfficial, 1), outcome({}), outcome({15, 16, 17}, true), false},
      {"official: a board won scores the opponent's coins left",
       underRules(kOfficial, 8, 2, kCoveredByBlack), outcome({17}), outcome({8, 17}), false},
      {"official: pocketing the opponent's last coin loses the board",
       underRules(kOfficial, 3, 8, kCoveredByBlack), outcome({}), outcome({8}), true},
      {"official: an own coin still beats nothing", underRules(kOfficial, 1), outcome({17}),
       outcome({}), true},
      {"official: with the last coin waiting on her, the queen (open to the shooter alone) left "
       "at a pocket for the shooter's next turn beats her left far off",
       underRules(kOfficial, 8), restingAtAPocket(outcome({}), kQueen), outcome({}), false},
      {"no queen: an own coin left at a pocket for the shooter's next turn beats one far off",
       underRules(kNoQueen, 3), restingAtAPocket(outcome({}), 17), outcome({}), false},
      {"freestyle: a white coin of either colour beats a black one", underRules(kFreestyle),
       outcome({8}), outcome({17}), false},
      {"freestyle: an opponent's coin is a pot like any other", underRules(kFreestyle),
       outcome({8}), outcome({}), false},
      {"freestyle: the striker costs 20 and the last coin, more than its coins earned",
       underRules(kFreestyle, 1, 0, MatchState::ON_BOARD, 40), outcome({}),
       outcome({15, 16, 17}, true), false},
      {"freestyle: any coin covers the queen for 50", underRules(kFreestyle, 1, 0, MatchState::WAIT_COVER),
       outcome({8}), outcome({}), false},
      {"no queen: the ninth own coin wins, with no queen to cover", underRules(kNoQueen, 8),
       outcome({17}), outcome({}), false},
      {"no queen: a clean win beats a win with the striker", underRules(kNoQueen, 8),
       outcome({17}), outcome({17}, true), false},
      {"no queen: the opponent's ninth coin loses", underRules(kNoQueen, 3, 8), outcome({}),
       outcome({8}), true},
  };
  const game::ClassicShotScorer classic;
  for (const Case& c : cases) {
    // The mode has to be CLASSIC here, because in the other modes tested below the rule set is
    // ignored and the classic scorer comes back.
    const game::ShotScorer& scorer = game::shotScorerFor(c.context.ruleSet, MatchState::CLASSIC);
    EXPECT_GT(scorer.score(c.better, c.context), scorer.score(c.worse, c.context)) << c.why;
    const float classicBetter = classic.score(c.better, c.context);
    const float classicWorse = classic.score(c.worse, c.context);
    if (c.classicAgrees) {
      EXPECT_GT(classicBetter, classicWorse) << "classic, " << c.why;
    } else {
      // A tie counts as disagreement too: the classic scorer need not prefer the worse outcome,
      // only fail to prefer the better one.
      EXPECT_LE(classicBetter, classicWorse) << "classic, " << c.why;
    }
  }
}

// Both arguments matter: the same FREESTYLE_RULES gives its own scorer in CLASSIC mode but the
// classic one in CHALLENGES.
TEST(RuleSetShotScorers, TheRuleSetChoosesTheScorerOnlyInATwoSidedMatch) {
  struct Case {
    int ruleSet;
    int gameMode;
    bool classic;
  };
  const Case cases[] = {
      {MatchState::CLASSIC_RULES, MatchState::CLASSIC, true},
      {MatchState::OFFICIAL_RULES, MatchState::CLASSIC, false},
      {MatchState::FREESTYLE_RULES, MatchState::CLASSIC, false},
      {MatchState::NO_QUEEN_RULES, MatchState::CLASSIC, false},
      {MatchState::FREESTYLE_RULES, MatchState::CHALLENGES, true},
      {MatchState::OFFICIAL_RULES, MatchState::TIME_TRIAL, true},
      {MatchState::NO_QUEEN_RULES, MatchState::PRACTICE, true},
      {17, MatchState::CLASSIC, true},  // an unknown rule set falls back to the classic one
  };
  for (const Case& c : cases) {
    const game::ShotScorer& scorer = game::shotScorerFor(c.ruleSet, c.gameMode);
    // The cast of a pointer yields null when the scorer is of another type, which turns the type
    // check into a plain bool to compare with the table.
    EXPECT_EQ(dynamic_cast<const game::ClassicShotScorer*>(&scorer) != nullptr, c.classic)
        << c.ruleSet << " in mode " << c.gameMode;
  }
  // Each rule set has a scorer of its own.
  EXPECT_NE(&game::shotScorerFor(MatchState::OFFICIAL_RULES, MatchState::CLASSIC),
            &game::shotScorerFor(MatchState::FREESTYLE_RULES, MatchState::CLASSIC));
  // With the pair above and the one below, the three non-classic scorers are compared two by two,
  // by address. The table alone would not notice two rule sets sharing one scorer.
  EXPECT_NE(&game::shotScorerFor(MatchState::OFFICIAL_RULES, MatchState::CLASSIC),
            &game::shotScorerFor(MatchState::NO_QUEEN_RULES, MatchState::CLASSIC));
  EXPECT_NE(&game::shotScorerFor(MatchState::FREESTYLE_RULES, MatchState::CLASSIC),
            &game::shotScorerFor(MatchState::NO_QUEEN_RULES, MatchState::CLASSIC));
}

}  // namespace
