// The rules of a two-player match, shot by shot on the real board: pieces laid out by the
// test, the striker struck at a chosen aim, and the outcome read when everything rests.

#include "engine/physics/collider.h"
#include "game/shot/ui_animator_power_meter.h"
#include "scenario/board_play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using game::mainScript;

class ClassicRules : public testing_support::BoardPlayTest {
 protected:
  [[nodiscard]] bool shown(const std::string& text) const {
    const auto texts = notifications();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  [[nodiscard]] bool shownBefore(const std::string& first, const std::string& second) const {
    const auto texts = notifications();
    const auto a = std::find(texts.begin(), texts.end(), first);
    const auto b = std::find(texts.begin(), texts.end(), second);
    return a != texts.end() && b != texts.end() && a < b;
  }
};

struct Outcome {
  const char* name;
  // Lays out the board (the match is live, player 1 to move, nothing struck yet unless
  // the setup says so) and plays the shots.
  std::function<void(mainScript&)> play;
  int whites;
  int blacks;
  game::TURN turnAfter;
  mainScript::QUEEN_STATE queen;
  std::vector<std::string> notes;  // shown, in this order
};

TEST_F(ClassicRules, EachShotEndsAsTheRulesSay) {
  // Not the rack's first strike: no opening-break spread.
  const auto notTheBreak = [](mainScript& g) { g.strikeCount = 1; };
  const Outcome cases[] = {
      {"own coin: plays again",
       [&](mainScript& g) {
         notTheBreak(g);
         placeStriker(5.0f);
         lineUpPot(0, 1, 1, 14.0f);
         ASSERT_GT(shoot(0.5f), 0.0f);
       },
       1, 0, game::PLAYER_1, mainScript::ON_BOARD, {}},
      {"opponent's coin only: the turn passes",
       [&](mainScript& g) {
         notTheBreak(g);
         placeStriker(5.0f);
         lineUpPot(9, 1, 1, 14.0f);
         ASSERT_GT(shoot(0.5f), 0.0f);
       },
       0, 1, game::PLAYER_2, mainScript::ON_BOARD, {"Ravi to Play"}},
      // On the break the queen is sent towards -x: it drops into the near corner before
      // the aimed coin reaches the far one.
      {"queen then own coin: covered",
       [&](mainScript&) {
         place(18, -10.6f, 13.1f);
         placeStriker(5.0f);
         lineUpPot(0, 1, 1, 20.0f);
         ASSERT_GT(shoot(0.8f), 0.0f);
       },
       1, 0, game::PLAYER_1, mainScript::POTTED_BY_P1,
       {"Queen needs cover.", "Queen covered by Asha"}},
      {"own coin then queen: the queen still waits",
       [&](mainScript&) {
         place(18, -1.1f, 13.1f);
         placeStriker(5.0f);
         lineUpPot(0, 1, 1, 20.0f);
         ASSERT_GT(shoot(0.8f), 0.0f);
       },
       1, 0, game::PLAYER_1, mainScript::WAIT_COVER, {"Queen needs cover."}},
      {"queen then a miss: the queen goes back",
       [&](mainScript& g) {
         notTheBreak(g);
         placeStriker(5.0f);
         lineUpPot(18, 1, 1, 14.0f);
         ASSERT_GT(shoot(0.5f), 0.0f);
         ASSERT_EQ(g.curQueenState, mainScript::WAIT_COVER);
         ASSERT_EQ(mainScript::currentTurn, game::PLAYER_1);
         aimAt(0.0f, 14.0f);
         ASSERT_GT(shoot(0.4f), 0.0f);
       },
       0, 0, game::PLAYER_2, mainScript::ON_BOARD, {"Queen needs cover.", "Ravi to Play"}},
      {"striker pocketed, nothing to return",
       [&](mainScript& g) {
         notTheBreak(g);
         placeStriker(8.0f);
         aimAt(13.1f, -13.1f);
         ASSERT_GT(shoot(0.5f), 0.0f);
       },
       0, 0, game::PLAYER_2, mainScript::ON_BOARD, {"FOUL!\\nStriker Pocketed", "Ravi to Play"}},
      // Head on, the striker follows the coin into the pocket.
      {"striker pocketed with an own coin: the coin comes back",
       [&](mainScript& g) {
         notTheBreak(g);
         placeStriker(5.0f);
         lineUpPot(0, 1, 1, 3.0f);
         ASSERT_GT(shoot(1.0f), 0.0f);
       },
       0, 0, game::PLAYER_2, mainScript::ON_BOARD, {"FOUL!\\nStriker Pocketed", "Ravi to Play"}},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    startMatch(mainScript::CLASSIC);
    clearBoard();
    mainScript& g = game();
    const std::size_t before = notifications().size();
    c.play(g);
    EXPECT_EQ(g.ballsPottedArray[0], c.whites);
    EXPECT_EQ(g.ballsPottedArray[1], c.blacks);
    EXPECT_EQ(mainScript::currentTurn, c.turnAfter);
    EXPECT_EQ(g.curQueenState, c.queen);
    const auto texts = notifications();
    std::vector<std::string> fresh(texts.begin() + std::ptrdiff_t(before), texts.end());
    EXPECT_EQ(fresh, c.notes);
    // The striker waits on the baseline of the player to move, ready to be placed.
    const engine::Vector3 spot = g.baselineCentre(mainScript::currentTurn);
    EXPECT_NEAR(g.cueBallObj->position().x, spot.x, 1e-4f);
    EXPECT_NEAR(g.cueBallObj->position().z, spot.z, 1e-4f);
    EXPECT_NEAR(g.cueBallObj->position().y, 3.6f, 1e-3f);
    EXPECT_TRUE(g.cueBallCollider->isTrigger());
    EXPECT_TRUE(everyActivePieceOnTheBoard());
    EXPECT_FALSE(g.bGameOver);
  }
}

TEST_F(ClassicRules, APenaltyOrAnUncoveredQueenComesBackToTheCentre) {
  startMatch(mainScript::CLASSIC);
  clearBoard();
  mainScript& g = game();
  g.strikeCount = 1;
  placeStriker(5.0f);
  lineUpPot(0, 1, 1, 3.0f);
  ASSERT_GT(shoot(1.0f), 0.0f);
  // The coin is back on the board at the queen's spot, the centre, and settles there.
  engine::GameObject* coin = g.ballsArray[0];
  ASSERT_TRUE(coin->activeSelf());
  EXPECT_NEAR(coin->position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(coin->position().z, 0.0f, 1e-4f);
  frames(40);
  EXPECT_FALSE(g.ballsRigidbodyArray[0]->isKinematic());

  // With the centre taken, the returned queen lands within 2 of it and clear of the coin.
  g.curQueenState = mainScript::WAIT_COVER;
  mainScript::currentTurn = game::PLAYER_1;
  g.ballPottedInThisTurn = false;
  g.cueBallPotted = false;
  g.onBallStand();
  engine::GameObject* queen = g.ballsArray[18];
  ASSERT_TRUE(queen->activeSelf());
  EXPECT_EQ(g.curQueenState, mainScript::ON_BOARD);
  EXPECT_LE(std::fabs(queen->position().x), 2.0f + 1e-4f);
  EXPECT_LE(std::fabs(queen->position().z), 2.0f + 1e-4f);
  frames(40);
  EXPECT_GE(engine::distance(queen->position(), coin->position()), 1.0f);
  EXPECT_TRUE(everyActivePieceOnTheBoard());
}

TEST_F(ClassicRules, TheNinthCoinEndsTheMatch) {
  struct Case {
    const char* name;
    game::TURN shooter;
    int colour;  // whose ninth coin drops
    mainScript::QUEEN_STATE queen;
    int winner;
  };
  const Case cases[] = {
      {"own ninth with the queen covered", game::PLAYER_1, 0, mainScript::POTTED_BY_P1, 0},
      {"own ninth with the queen on the board", game::PLAYER_1, 0, mainScript::ON_BOARD, 1},
      {"the opponent's ninth with the queen covered", game::PLAYER_2, 0, mainScript::POTTED_BY_P2,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startMatch(mainScript::CLASSIC);
    clearBoard();
    mainScript& g = game();
    g.strikeCount = 1;
    g.ballsPottedArray[std::size_t(c.colour)] = 8;
    g.curQueenState = c.queen;
    mainScript::currentTurn = c.shooter;
    placeStriker(5.0f);
    const float towards = c.shooter == game::PLAYER_1 ? 1.0f : -1.0f;
    lineUpPot(9 * c.colour, towards, towards, 14.0f);
    ASSERT_GT(shoot(0.5f), 0.0f);
    EXPECT_EQ(g.ballsPottedArray[std::size_t(c.colour)], 9);
    EXPECT_EQ(g.gameWinner, c.winner);
    EXPECT_EQ(notifications().back(), "Game Completed");
    EXPECT_TRUE(g.scheduleGameCompleteAfterNotif);
    // Nothing is armed for another shot while the banner shows.
    EXPECT_FALSE(game::uiAnimatorPowerMeter::meterShown());
    // The match ends when the banner has gone.
    frames(5 * 60);
    EXPECT_TRUE(g.bGameOver);
  }
}

TEST_F(ClassicRules, TheOpeningBreakSpreadsItsCoinsAndTheQueen) {
  startMatch(mainScript::CLASSIC);
  mainScript& g = game();
  placeStriker(0.0f);
  aimAt(0.0f, 0.0f);
  frames(2);
  const engine::Vector3 push = g.lastTargetVector;
  const std::array<engine::Vector3, 19> before = [&] {
    std::array<engine::Vector3, 19> p{};
    for (int k = 0; k < 19; ++k) p[std::size_t(k)] = g.ballsArray[std::size_t(k)]->position();
    return p;
  }();
  g.hitTheBall(1.0f);
  // Step until the scripted contact fires.
  for (int i = 0; i < 60 && !g.firstBallTouched; ++i) engine_->step(1.0f / 240.0f);
  ASSERT_TRUE(g.firstBallTouched);
  const float contactSpeed = g.velocityOnHit;
  const int aimed = std::stoi(g.firstTargetBallToHit->name()) - 1;
  for (const int k : {9, 12, 14, 15}) {
    if (k == aimed) continue;
    const engine::Vector3 v = g.ballsRigidbodyArray[std::size_t(k)]->velocity();
    EXPECT_GT(engine::length(v), 0.0f) << k;
  }
  // The striker, held while the pack takes the blow, is let go by the end of that frame
  // with a fifth of the contact speed along the predicted rebound.
  EXPECT_FALSE(g.cueBallRigidbody->isKinematic());
  const engine::Vector3 release = g.cueBallRigidbody->velocity();
  EXPECT_NEAR(engine::length(release), contactSpeed / 5.0f, 1e-3f);
  EXPECT_GT(engine::dot(engine::normalise(release), g.cueBallReboundVector), 0.999f);
  EXPECT_GT(contactSpeed, 60.0f);
  const auto moved = [&](int k) {
    return engine::distance(g.ballsArray[std::size_t(k)]->position(), before[std::size_t(k)]);
  };
  // A few frames on, the spread coins have left their spots along the push and the queen
  // towards -x.
  frames(3);
  for (const int k : {9, 12, 14, 15}) {
    EXPECT_GT(moved(k), 0.1f) << k;
  }
  EXPECT_LT(g.ballsArray[18]->position().x, before[18].x - 0.1f);
  EXPECT_GT(push.z, 0.9f);
  // Everything comes to rest on the board or in a pocket well within the limit.
  for (int i = 0; i < kRestFrames && !mainScript::ballIsStanding; ++i) frames(1);
  EXPECT_TRUE(mainScript::ballIsStanding);
  EXPECT_TRUE(everyActivePieceOnTheBoard());
}

}  // namespace

namespace {

TEST_F(ClassicRules, ATurnPassingToTheOtherSideFacesItsShooterTheRightWay) {
  struct Case {
    mainScript::MODE_TYPE type;
    bool announced;
  };
  for (const Case c : {Case{mainScript::TWO_PLAYER, true}, Case{mainScript::SINGLE_PLAYER, false}}) {
    SCOPED_TRACE(int(c.type));
    startMatch(mainScript::CLASSIC, c.type);
    clearBoard();
    mainScript& g = game();
    g.strikeCount = 1;
    g.aiBallsPottedInThisTurn = 3;
    const std::size_t before = notifications().size();
    placeStriker(0.0f);
    aimAt(0.0f, 14.0f);
    ASSERT_GT(shoot(0.4f), 0.0f);
    EXPECT_EQ(mainScript::currentTurn, game::PLAYER_2);
    EXPECT_TRUE(g.turnSwitchedJustNowCheck);
    const auto texts = notifications();
    EXPECT_EQ(texts.size() > before, c.announced);
    if (c.type == mainScript::TWO_PLAYER) {
      // Player 2 aims from the far baseline down the board.
      EXPECT_NEAR(g.cueParentObjTransform->forward().z, -1.0f, 1e-4f);
      EXPECT_EQ(texts.back(), "Ravi to Play");
    } else {
      EXPECT_EQ(g.aiBallsPottedInThisTurn, 0);
      EXPECT_FALSE(engine_->application().screenMaySleep());
    }
  }
}

}  // namespace

namespace {

TEST_F(ClassicRules, EachHumanTurnLooksAgainWhetherTheStrikerIsClear) {
  struct Case {
    const char* name;
    bool coinOnTheBaseline;
  };
  for (const Case c : {Case{"a flag left over from a turn that moved the striker unseen", false},
                       Case{"a coin lying where the striker comes back to", true}}) {
    SCOPED_TRACE(c.name);
    startMatch(mainScript::CLASSIC);
    clearBoard();
    mainScript& g = game();
    g.strikeCount = 1;
    g.strikerPlaceble = false;
    // An own coin pocketed: player 1 plays again from the centre of the baseline.
    placeStriker(5.0f);
    lineUpPot(0, 1, 1, 14.0f);
    if (c.coinOnTheBaseline) place(5, 0.3f, -9.5f);
    ASSERT_GT(shoot(0.5f), 0.0f);
    ASSERT_EQ(mainScript::currentTurn, game::PLAYER_1);
    frames(2);
    const bool clear = !c.coinOnTheBaseline;
    EXPECT_EQ(g.strikerPlaceble, clear);
    EXPECT_EQ(g.golaErrorObj->activeSelf(), !clear);
    EXPECT_EQ(game::uiAnimatorPowerMeter::meterShown(), clear);
  }
}

}  // namespace
