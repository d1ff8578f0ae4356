// Pieces dropping into pockets through the real scene: the mouth's pull, the drop trigger,
// and what each mode counts.

#include "content/board/board_layout.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_events.h"
#include "game/main_script.h"
#include "real_game_test.h"

#include <gtest/gtest.h>

namespace {

using game::mainScript;

class Pocketing : public testing_support::RealGameTest {
 protected:
  // Puts piece k alone on the board and rolls it at the pocket of corner (sx, sz).
  void rollIntoPocket(int k, float sx, float sz, float speed) {
    engine::GameObject* piece = game().ballsArray[std::size_t(k)];
    piece->setActive(true);
    const float c = content::layout::kPocketCentre;
    piece->setPosition({sx * (c - 3.0f), 3.6f, sz * (c - 3.0f)});
    auto* body = game().ballsRigidbodyArray[std::size_t(k)];
    body->setFreezePositionY(true);
    body->setVelocity(engine::normalise(engine::Vector3(sx, 0.0f, sz)) * speed);
  }
};

TEST_F(Pocketing, ACoinRolledAtAPocketIsPulledInAndCounted) {
  game().gameMode = mainScript::CLASSIC;
  game().activateBalls(false);
  struct Case {
    int piece;
    float sx, sz;
    float speed;
  };
  const Case cases[] = {{0, 1, 1, 20}, {9, -1, 1, 35}, {3, -1, -1, 60}, {12, 1, -1, 12}};
  int pocketed = 0;
  for (const Case& c : cases) {
    rollIntoPocket(c.piece, c.sx, c.sz, c.speed);
    frames(120);
    ++pocketed;
    EXPECT_FALSE(game().ballsArray[std::size_t(c.piece)]->activeSelf()) << c.piece;
    EXPECT_EQ(game().ballsPottedCount, pocketed);
    // Frozen again, ready to come back to the board.
    EXPECT_TRUE(game().ballsRigidbodyArray[std::size_t(c.piece)]->freezePositionY());
  }
  EXPECT_EQ(game().ballsPottedArray[0], 2);
  EXPECT_EQ(game().ballsPottedArray[1], 2);
}

TEST_F(Pocketing, ASlowCoinIsDampedToAnExactStop) {
  game().activateBalls(false);
  engine::GameObject* piece = game().ballsArray[4];
  piece->setActive(true);
  piece->setPosition({0.0f, 3.6f, 0.0f});
  auto* body = game().ballsRigidbodyArray[4];
  body->setVelocity({3.0f, 0.0f, 0.0f});
  frames(90);
  EXPECT_EQ(engine::length(body->velocity()), 0.0f);
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_GT(piece->position().x, 0.0f);
}

TEST_F(Pocketing, EachModeCountsWhatItShould) {
  struct Case {
    mainScript::GAME_MODE mode;
    int turn;
    std::initializer_list<int> names;  // pieces by name, in the order they drop
    int whites, blacks;
    mainScript::QUEEN_STATE queen;
    bool earned;
    int score;
    int addedSeconds;
  };
  const Case cases[] = {
      // Own coin: another shot.
      {mainScript::CLASSIC, 0, {3}, 1, 0, mainScript::ON_BOARD, true, 0, 0},
      // Only the opponent's coin: counted for them, nothing earned.
      {mainScript::CLASSIC, 0, {12}, 0, 1, mainScript::ON_BOARD, false, 0, 0},
      // Queen then own coin: covered by the shooter.
      {mainScript::CLASSIC, 1, {19, 11}, 0, 1, mainScript::POTTED_BY_P2, true, 0, 0},
      // Own coin then queen: the queen still waits.
      {mainScript::CLASSIC, 0, {2, 19}, 1, 0, mainScript::WAIT_COVER, true, 0, 0},
      // Time trial: 250 a piece at multiplier 1, 10 s each on the first rack.
      {mainScript::TIME_TRIAL, 0, {5, 14}, 0, 0, mainScript::ON_BOARD, true, 500, 20},
  };
  for (const Case& c : cases) {
    mainScript& g = game();
    g.gameMode = c.mode;
    g.activateBalls(true);
    frames(1);
    g.ballsPottedArray = {0, 0};
    g.ballsPottedCount = 0;
    g.curQueenState = mainScript::ON_BOARD;
    g.ballPottedInThisTurn = false;
    g.scoreValue = 0;
    g.ttScoreMultiplier = 1.0f;
    g.ttBackToBackPots = 0;
    g.ttCurrentRackNum = 0;
    g.ttCurrentTime = 240;
    mainScript::currentTurn = game::TURN(c.turn);
    for (const int name : c.names) g.holesTriggerOnEnter(name);
    EXPECT_EQ(g.ballsPottedArray[0], c.whites);
    EXPECT_EQ(g.ballsPottedArray[1], c.blacks);
    EXPECT_EQ(g.curQueenState, c.queen);
    EXPECT_EQ(g.ballPottedInThisTurn, c.earned);
    EXPECT_EQ(g.scoreValue, c.score);
    EXPECT_EQ(g.ttCurrentTime - 240, c.addedSeconds);
    EXPECT_EQ(g.ballsPottedCount, int(c.names.size()));
  }
}

TEST_F(Pocketing, TheStrikerInAPocketIsAFoulWithItsModesCost) {
  engine::GameObject* dropTrigger = nullptr;
  for (const auto& object : engine_->scene().objects()) {
    if (object->name() == "holesTrigger") dropTrigger = object.get();
  }
  ASSERT_NE(dropTrigger, nullptr);
  engine::GameObject& striker = engine_->scene().get("gola");
  const engine::TriggerEvent fall{&striker, dropTrigger};

  struct Case {
    mainScript::GAME_MODE mode;
    float multiplier;
    float multiplierAfter;
    int secondsAfter;
    bool over;
  };
  const Case cases[] = {
      {mainScript::TIME_TRIAL, 3.0f, 2.5f, 210, false},
      {mainScript::TIME_TRIAL, 1.0f, 1.0f, 210, false},  // never below 1
      {mainScript::CHALLENGES, 1.0f, 1.0f, 240, true},   // lost after the notification
      {mainScript::CLASSIC, 1.0f, 1.0f, 240, false},
  };
  for (const Case& c : cases) {
    mainScript& g = game();
    g.gameMode = c.mode;
    g.bGameOver = false;
    g.scheduleGameCompleteAfterNotif = false;
    g.cueBallPotted = false;
    g.ttScoreMultiplier = c.multiplier;
    g.ttCurrentTime = 240;
    g.ttBackToBackPots = 4;
    g.onTriggerEnter(fall);
    EXPECT_TRUE(g.cueBallPotted);
    EXPECT_FLOAT_EQ(g.ttScoreMultiplier, c.multiplierAfter);
    EXPECT_EQ(g.ttCurrentTime, c.secondsAfter);
    EXPECT_EQ(g.bGameOver, c.over);
    EXPECT_EQ(g.scheduleGameCompleteAfterNotif, c.over);
    if (c.mode == mainScript::TIME_TRIAL) {
      EXPECT_EQ(g.ttBackToBackPots, 0);
    }
  }
  // Once the game is over nothing more is counted.
  game().bGameOver = true;
  game().cueBallPotted = false;
  game().onTriggerEnter(fall);
  EXPECT_FALSE(game().cueBallPotted);
}

TEST_F(Pocketing, AStrikerPlacedOverACoinIsFlaggedUntilItIsClear) {
  mainScript& g = game();
  g.activateBalls(false);
  mainScript::ballIsStanding = true;
  engine::GameObject* coin = g.ballsArray[2];
  coin->setActive(true);
  engine::GameObject& striker = engine_->scene().get("gola");
  coin->setPosition(striker.position());
  g.onTriggerEnter({&striker, coin});
  EXPECT_FALSE(g.strikerPlaceble);
  ASSERT_NE(g.golaErrorObj, nullptr);
  EXPECT_TRUE(g.golaErrorObj->activeSelf());
  ASSERT_NE(g.bottomBlinkingTextObj, nullptr);
  EXPECT_TRUE(g.bottomBlinkingTextObj->activeSelf());

  // Still within 0.7 of the striker: stays flagged.
  g.onTriggerExit({&striker, coin});
  EXPECT_FALSE(g.strikerPlaceble);
  // Moved clear: the flag, the marker and the text go.
  coin->setPosition(striker.position() + engine::Vector3(3.0f, 0.0f, 0.0f));
  g.onTriggerExit({&striker, coin});
  EXPECT_TRUE(g.strikerPlaceble);
  EXPECT_FALSE(g.golaErrorObj->activeSelf());
  EXPECT_FALSE(g.bottomBlinkingTextObj->activeSelf());
}

}  // namespace
