// The EXPERT strength's turn on the real board: it keeps the visible steps of the other
// strengths (thinking, placement, an aim that turns, the cue), plays the shot its search
// chose, and that shot drops what the search said it would.

#include "game/computer_turn_fixture.h"
#include "game/match/match_rules.h"
#include "game/opponent/expert_search.h"

#include <algorithm>
#include <vector>

namespace {

using game::mainScript;
using testing_support::ComputerTurnTest;

class ExpertTurn : public ComputerTurnTest {
 protected:
  // Two black coins and a white one, the computer to move from the middle of its baseline.
  void layOut() {
    computerToMove(0.0f, mainScript::AI_EXPERT);
    place(11, 6.0f, 9.0f);
    place(13, -2.0f, -4.0f);
    place(2, 3.0f, 1.0f);
    frames(2);
  }

  // What the search plans from this board, on a copy of its own.
  game::ExpertPlan plan() {
    auto board = game().makeBoardSimulator();
    return game::searchShot(*board, game().expertRequest(), {});
  }

  struct Turn {
    float cueStartedAfter = -1.0f;  // game seconds from the turn's start to the cue
    int aimFrames = 0;              // frames in which the aim was turning
    float strikeYaw = 0.0f;
    float strikeX = 0.0f;
    bool struck = false;
  };
  Turn playTurn() {
    mainScript& g = game();
    Turn t;
    const int strikes = g.strikeCount;
    const float from = engine_->clock().time();
    g.aiStart();
    for (int i = 0; i < 600 && g.strikeCount == strikes; ++i) {
      if (engine_->scheduler().isInvoking("aiExpertTurnAimInvoke")) ++t.aimFrames;
      if (t.cueStartedAfter < 0.0f && engine_->scheduler().isInvoking("aiAnimateCue")) {
        t.cueStartedAfter = engine_->clock().time() - from;
      }
      t.strikeYaw = g.cueParentObjTransform->eulerAngles().y;
      t.strikeX = g.cueBallObj->position().x;
      frames(1);
    }
    t.struck = g.strikeCount != strikes;
    return t;
  }
};

TEST_F(ExpertTurn, PlaysTheShotItsSearchChoseThroughTheVisibleSteps) {
  layOut();
  const game::ExpertPlan expected = plan();
  ASSERT_TRUE(expected.valid);
  ASSERT_GT(expected.score, 0.5f) << "an open pot is on";
  const Turn t = playTurn();
  ASSERT_TRUE(t.struck);
  EXPECT_EQ(t.strikeX, expected.strikerX);
  EXPECT_NEAR(engine::deltaAngle(t.strikeYaw, expected.yaw), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(lastStrikePower(), expected.power);
  // The aim is seen to turn, and the cue starts when HARD's earliest does: at the shot
  // choice, 1.0 s into the turn.
  EXPECT_GT(t.aimFrames, 5);
  EXPECT_GT(t.cueStartedAfter, 0.99f);
  EXPECT_LT(t.cueStartedAfter, 1.0f + 1.5f / 60.0f);
  ASSERT_GT(waitForRest(), 0.0f);
  EXPECT_EQ(game().ballsPottedArray[1], 1) << "the planned pot drops";
}

TEST_F(ExpertTurn, TheNoiseParameterMovesTheExecutedAimWithinItsBounds) {
  struct Case {
    float noise;
    bool moved;
  };
  for (const Case c : {Case{0.0f, false}, Case{3.0f, true}}) {
    layOut();
    game().expertAimNoise = c.noise;
    const game::ExpertPlan expected = plan();
    const Turn t = playTurn();
    ASSERT_TRUE(t.struck);
    const float off = std::fabs(engine::deltaAngle(expected.yaw, t.strikeYaw));
    EXPECT_LE(off, c.noise + 1e-3f) << c.noise;
    EXPECT_EQ(off > 1e-3f, c.moved) << c.noise;
    ASSERT_GT(waitForRest(), 0.0f);
  }
}

TEST_F(ExpertTurn, StrikesAndDropsItsPlannedPotUnderEveryRuleSet) {
  for (const int ruleSet : {mainScript::CLASSIC_RULES, mainScript::OFFICIAL_RULES,
                            mainScript::FREESTYLE_RULES, mainScript::NO_QUEEN_RULES}) {
    layOut();
    game().ruleSet = mainScript::RULE_SET(ruleSet);
    const game::ExpertPlan expected = plan();
    ASSERT_TRUE(expected.valid) << ruleSet;
    ASSERT_GT(expected.score, 0.5f) << "an open pot is on, rule set " << ruleSet;
    ASSERT_GE(expected.target, 0) << ruleSet;
    // Freestyle may take the white coin; every other rule set plays the black ones.
    if (ruleSet != mainScript::FREESTYLE_RULES) {
      EXPECT_GE(expected.target, 9) << ruleSet;
    }
    const Turn t = playTurn();
    ASSERT_TRUE(t.struck) << "rule set " << ruleSet;
    ASSERT_GT(waitForRest(), 0.0f) << ruleSet;
    EXPECT_FALSE(game().ballsArray[std::size_t(expected.target)]->activeSelf())
        << "the planned pot drops, rule set " << ruleSet;
  }
}

TEST_F(ExpertTurn, ANewMatchDropsASearchStillRunning) {
  layOut();
  game().aiStart();
  game().startNewGame();
  frames(120);
  EXPECT_FALSE(engine_->scheduler().isInvoking("aiExpertTurnAimInvoke"));
  EXPECT_FALSE(game().expertPlanPlaced);
}

// A board with nothing to aim at: the computer's one coin lies behind its baseline, walled
// off by the opponent's coins from every spot the search aims from and from every pocket.
// Under every rule set the search still plays shots out and picks one that moves the
// board, rather than a gentle shot up the board that may meet nothing.
TEST_F(ExpertTurn, ABoardWithNothingToAimAtStillGetsAShotThatMovesIt) {
  for (const int ruleSet : {mainScript::CLASSIC_RULES, mainScript::OFFICIAL_RULES,
                            mainScript::NO_QUEEN_RULES}) {
    computerToMove(0.0f, mainScript::AI_EXPERT);
    game().ruleSet = mainScript::RULE_SET(ruleSet);
    place(13, 0.0f, 12.3f);
    place(1, 0.0f, 10.9f);
    place(2, -1.8f, 11.4f);
    place(3, 1.8f, 11.4f);
    frames(2);
    const game::ExpertRequest r = game().expertRequest();
    auto simulator = game().makeBoardSimulator();
    const game::ExpertPlan plan = game::searchShot(*simulator, r, {});
    ASSERT_TRUE(plan.valid) << ruleSet;
    EXPECT_GT(plan.simulations, 0) << "shots were played out, rule set " << ruleSet;
    const game::SimShot shot{{plan.strikerX, r.strikerY, r.baselineZ}, plan.yaw, plan.power};
    const game::ShotOutcome& o = simulator->play(r.board, shot, r.rules);
    float moved = 0.0f;
    for (const int k : {1, 2, 3, 13}) {
      const game::BoardState::Piece& now = o.rest.pieces[std::size_t(k)];
      const engine::Vector3 was = r.board.pieces[std::size_t(k)].position;
      moved = std::max(moved, now.active ? engine::distance(now.position, was) : 10.0f);
    }
    EXPECT_GT(moved, 0.5f) << "the chosen shot moves a piece, rule set " << ruleSet;
  }
}

// A board of an official series where the computer has one coin left and the queen, open
// to it, sits shielded by the opponent's coins, so neither can be aimed at usefully: its
// last coin may not go down before her. Against a player who only passes, the search has
// to open the board up and finish it within a few turns, not nudge that coin forever.
TEST_F(ExpertTurn, OpensUpAShieldedQueenBeforeItsLastCoinAndFinishesTheBoard) {
  computerToMove(0.0f, mainScript::AI_EXPERT);
  mainScript& g = game();
  g.ruleSet = mainScript::OFFICIAL_RULES;
  struct Spot {
    int piece;
    float x, z;
  };
  for (const Spot& p : std::vector<Spot>{{0, -4.74f, 13.07f}, {1, -2.49f, 1.54f},
                                         {2, -3.68f, 2.54f}, {3, 5.75f, 13.43f},
                                         {4, 3.39f, -4.06f}, {6, -10.12f, -10.67f},
                                         {7, -0.72f, 0.58f}, {8, -8.72f, 11.08f},
                                         {10, 8.78f, -11.64f}, {18, -1.76f, 0.70f}}) {
    place(p.piece, p.x, p.z);
  }
  frames(2);
  g.ballsPottedArray = {1, 8};
  for (const int k : {5, 9, 11, 12, 13, 14, 15, 16, 17}) {
    g.piecesPocketed.set(std::size_t(k));
    g.pocketedBy[std::size_t(k)] = std::int8_t(k == 5 ? 0 : 1);
  }

  game::ExpertRequest r = g.expertRequest();
  r.rules.openingBreak = false;
  game::MatchState& m = r.context.match;
  ASSERT_EQ(m.ruleSet, mainScript::OFFICIAL_RULES);
  auto simulator = g.makeBoardSimulator();
  const float pieceY = r.board.pieces[game::rules::kQueen].position.y;
  int winner = -1;
  int turns = 0;
  for (; turns < 12 && winner < 0; ++turns) {
    const game::ExpertPlan plan = game::searchShot(*simulator, r, {});
    ASSERT_TRUE(plan.valid);
    const game::SimShot shot{{plan.strikerX, r.strikerY, r.baselineZ}, plan.yaw, plan.power};
    const game::ShotOutcome& o = simulator->play(r.board, shot, r.rules);
    std::vector<int> pocketed;
    for (int k = 0; k < game::kSimPieces; ++k) {
      if (o.pocketed[std::size_t(k)]) pocketed.push_back(k);
    }
    r.board = o.rest;
    game::rules::ShotOutcome settled =
        game::rules::resolveShot(m, game::PLAYER_2, pocketed, o.strikerPocketed);
    for (const game::rules::Effect& e : settled.rest.effects) {
      if (e.kind == game::rules::EffectKind::BoardEnd) winner = e.player;
      if (e.kind == game::rules::EffectKind::ReturnPiece) {
        // The rules put a returned piece back at the centre.
        game::BoardState::Piece& back = r.board.pieces[std::size_t(e.piece)];
        back.active = true;
        back.position = {0.0f, pieceY, 0.0f};
      }
    }
    if (winner >= 0) break;
    if (settled.turn == game::PLAYER_1) {
      // The opponent passes: nothing moves.
      settled = game::rules::resolveShot(m, game::PLAYER_1, {}, false);
      ASSERT_EQ(settled.turn, game::PLAYER_2);
    }
    r.context.potted = {m.ballsPottedArray[0], m.ballsPottedArray[1]};
    r.context.queenState = int(m.curQueenState);
  }
  EXPECT_EQ(winner, int(game::PLAYER_2)) << "after " << turns << " turns, " << m.ballsPottedArray[1]
                                         << " coins down, queen state " << int(m.curQueenState);
}

}  // namespace
