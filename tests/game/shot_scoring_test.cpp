// The classic scorer ranks played-out shots as the classic rules settle them.

#include "game/opponent/shot_scoring.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using game::ShotContext;
using game::ShotOutcome;

constexpr int kQueen = 18;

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

ShotContext blackToPlay(int blackPotted = 0, int whitePotted = 0, int queen = 0) {
  ShotContext c;
  c.shooter = 1;
  c.potted = {whitePotted, blackPotted};
  c.queenState = queen;
  c.pockets = {engine::Vector3(-13, 3.6f, -13), engine::Vector3(13, 3.6f, -13),
               engine::Vector3(-13, 3.6f, 13), engine::Vector3(13, 3.6f, 13)};
  return c;
}

float score(const ShotOutcome& o, const ShotContext& c) {
  return game::ClassicShotScorer().score(o, c);
}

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

}  // namespace
