// The frame routine's guards, the rest detection and the time-trial clock.

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/game_test_context.h"
#include "support/json.h"

namespace game_test {
namespace {

using game::mainScript;

// Velocities are set by hand and restDetection is called directly with no frame between, so
// physics cannot alter the speeds at the limit before they are judged.
TEST(GameRestDetection, TheThresholdsAndTheInactivePieces) {
  struct Case {
    const char* name;
    engine::Vector3 striker;
    int piece;  // which piece moves (-1: none)
    engine::Vector3 pieceVelocity;
    bool pieceActive;
    bool rests;
  };
  // The two limits differ at equality: a piece at exactly 0.1 counts as resting, the striker at
  // exactly 0.1 does not. The diagonal case has a speed of sqrt(0.0036 + 0.0064) = 0.1, so the
  // limit applies to the length of the velocity. Index 18 is the last of the 19 pieces and catches
  // a loop that ends too early.
  const Case cases[] = {
      {"all still", {0, 0, 0}, -1, {}, true, true},
      {"a piece at exactly 0.1", {0, 0, 0}, 4, {0.1f, 0, 0}, true, true},
      {"a piece at 0.1 along a diagonal", {0, 0, 0}, 18, {0.06f, 0, 0.08f}, true, true},
      {"a piece just above 0.1", {0, 0, 0}, 4, {0.1001f, 0, 0}, true, false},
      {"the last piece moving", {0, 0, 0}, 18, {0, 0, 3.0f}, true, false},
      {"the striker at exactly 0.1", {0, 0, 0.1f}, -1, {}, true, false},
      {"the striker just below 0.1", {0.0999f, 0, 0}, -1, {}, true, true},
      {"a pocketed piece however fast", {0, 0, 0}, 7, {0, 0, 40.0f}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameTestContext ctx;
    ctx.frame();
    mainScript& g = ctx.game();
    g.activateBalls(true);
    g.cueBallRigidbody->setVelocity(c.striker);
    if (c.piece >= 0) {
      g.ballsRigidbodyArray[c.piece]->setVelocity(c.pieceVelocity);
      g.ballsArray[c.piece]->setActive(c.pieceActive);
    }
    // Cleared first, so a true value afterwards can only come from the call below.
    mainScript::ballIsStanding = false;
    g.restDetection();
    EXPECT_EQ(mainScript::ballIsStanding, c.rests);
  }
}

TEST(GameRestDetection, EveryRestRunsTheResolutionExactlyOnce) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.startNewGame();
  ctx.settle();
  ASSERT_EQ(mainScript::curScreen, "InGame");
  // A further second at rest must add no event: the resolution belongs to the change from moving
  // to standing, not to every still frame.
  ctx.simulate(1.0f);
  EXPECT_EQ(ctx.events("rest").size(), 1u);
  EXPECT_TRUE(mainScript::ballIsStanding);

  // A shot: something moves, then comes to a stop.
  mainScript::ballIsStanding = false;
  // Piece 3 is in the first row: towards -z nothing is in its way.
  g.ballsRigidbodyArray[3]->setVelocity({0.0f, 0.0f, -2.0f});
  ctx.simulate(0.5f);
  EXPECT_FALSE(mainScript::ballIsStanding);
  EXPECT_EQ(ctx.events("rest").size(), 1u);
  // Stopped by hand, so the test does not depend on how long friction takes.
  g.ballsRigidbodyArray[3]->setVelocity({0.0f, 0.0f, 0.0f});
  ctx.simulate(1.0f);
  const auto rests = ctx.events("rest");
  ASSERT_EQ(rests.size(), 2u);
  // The second entry is the shot's own rest. Defaults of -1 make a missing field fail instead of
  // passing as 0.
  const testing_support::Json rest = testing_support::parseJson(rests[1]);
  EXPECT_EQ(rest.value("currentTurn", -1), 0) << rests[1];
  EXPECT_EQ(rest.at("ballsPottedArray"), testing_support::Json::parse("[0,0]")) << rests[1];
  EXPECT_EQ(rest.value("ballsPottedCount", -1), 0) << rests[1];
  ASSERT_EQ(rest.at("active").size(), 19u) << rests[1];
  EXPECT_EQ(rest.at("active")[0], true) << rests[1];
  EXPECT_EQ(rest.at("active")[1], true) << rests[1];
}

TEST(GameRestDetection, NoRestIsLookedForOutsideTheMatchScreenOrWhilePaused) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  mainScript::ballIsStanding = false;
  ctx.simulate(1.0f);  // the main menu
  EXPECT_FALSE(mainScript::ballIsStanding);
  ctx.goTo("InGame");
  // This count is the baseline for the last check, where one more event shows that the rest held
  // back by the guards was resolved once.
  ASSERT_EQ(ctx.events("rest").size(), 1u);  // found while the screen settled
  mainScript::ballIsStanding = false;
  g.bGamePaused = true;
  ctx.simulate(1.0f);
  EXPECT_FALSE(mainScript::ballIsStanding);
  g.bGamePaused = false;
  g.bGameOver = true;
  ctx.simulate(1.0f);
  EXPECT_FALSE(mainScript::ballIsStanding);
  g.bGameOver = false;
  // With both guards lifted, a single frame is enough to find the rest.
  ctx.frame();
  EXPECT_TRUE(mainScript::ballIsStanding);
  EXPECT_EQ(ctx.events("rest").size(), 2u);
}

// Frames of a quarter second keep the game clock on exact binary fractions.
constexpr float kQuarter = 0.25f;

class GameTimeTrialClock : public ::testing::Test {
 protected:
  void SetUp() override {
    mainScript& g = ctx.game();
    ctx.frame(kQuarter);
    g.switchScreen("InGame");
    while (ctx.engine().clock().time() < 9.7f) ctx.frame(kQuarter);
    ASSERT_EQ(mainScript::curScreen, "InGame");
    g.gameMode = mainScript::TIME_TRIAL;
    g.tossDone = true;
    // The time left is ttCurrentTime - (game time - ttGameStartTime), cut to whole seconds. At 185
    // that is 240 - (185 - 10) = 65, shown as 1:05.
    g.ttGameStartTime = 10;
    g.ttCurrentTime = 240;
    clock = g.guiRightSideText;
    ASSERT_NE(clock, nullptr);
  }
  // Frames until the game time reaches t.
  void runTo(double t) {
    while (ctx.engine().clock().timePrecise() < t) ctx.frame(kQuarter);
  }

  GameTestContext ctx;
  engine::Text* clock = nullptr;
};

TEST_F(GameTimeTrialClock, ItCountsDownFromFourMinutesAndStopsOnceAtTimesUp) {
  mainScript& g = ctx.game();
  runTo(10.0);
  ASSERT_EQ(ctx.engine().clock().timePrecise(), 10.0);
  EXPECT_EQ(clock->text(), "4:00");
  // One frame leaves 239.75 seconds, and cutting the fraction already turns 4:00 into 3:59.
  runTo(10.25);
  EXPECT_EQ(clock->text(), "3:59");
  runTo(185.0);
  EXPECT_EQ(clock->text(), "1:05");
  runTo(249.0);
  EXPECT_EQ(clock->text(), "0:01");
  EXPECT_FALSE(g.bGameOver);
  runTo(249.25);  // 0.75 left truncates to 0
  EXPECT_EQ(clock->text(), "0:00");
  EXPECT_TRUE(g.bGameOver);
  EXPECT_TRUE(g.scheduleGameCompleteAfterNotif);

  // The last shot still rolls, but the game-over guard keeps the rest detection away.
  mainScript::ballIsStanding = false;
  g.cueBallRigidbody->setVelocity({0.0f, 0.0f, 0.0f});
  // This runs 43 more frames with the time used up, so the single notification checked below
  // proves that the end is announced once and not on every frame.
  runTo(260.0);
  EXPECT_FALSE(mainScript::ballIsStanding);
  const auto notes = ctx.events("notification");
  ASSERT_EQ(notes.size(), 1u);
  const testing_support::Json note = testing_support::parseJson(notes[0]);
  EXPECT_EQ(note.value("text", ""), "Time's Up!") << notes[0];
  EXPECT_EQ(note.value("seconds", -1.0), 3.0) << notes[0];
}

TEST_F(GameTimeTrialClock, PocketBonusesAndPausesMoveTheClockAsItsThreeNumbersSay) {
  mainScript& g = ctx.game();
  runTo(70.0);
  EXPECT_EQ(clock->text(), "3:00");
  // The bonus goes straight into ttCurrentTime: 255 - 60.25 = 194.75 after the next frame, shown
  // as 3:14.
  g.ttCurrentTime += 15;
  ctx.frame(kQuarter);
  EXPECT_EQ(clock->text(), "3:14");
  g.pauseUnpauseGame();
  // These frames amount to 25 seconds. Had they counted, the clock would read far below 2:44 after
  // the 30 second deduction.
  for (int i = 0; i < 100; ++i) ctx.frame(kQuarter);
  EXPECT_EQ(clock->text(), "3:14");
  g.pauseUnpauseGame();
  g.ttCurrentTime -= 30;
  ctx.frame(kQuarter);
  EXPECT_EQ(clock->text(), "2:44");
}

TEST_F(GameTimeTrialClock, TheClockRunsOnlyInTheTimeTrialOncePlayIsLive) {
  mainScript& g = ctx.game();
  g.tossDone = false;
  // A marker the clock could never write, so any update at all would be noticed.
  clock->setText("untouched");
  runTo(20.0);
  EXPECT_EQ(clock->text(), "untouched");
  g.tossDone = true;
  g.gameMode = mainScript::PRACTICE;
  runTo(30.0);
  EXPECT_EQ(clock->text(), "untouched");
  g.gameMode = mainScript::TIME_TRIAL;
  // The 20 seconds without a display still count, because the time left is worked out from the
  // start time and not tallied frame by frame: 240 - 20.25 = 219.75, shown as 3:39.
  runTo(30.25);
  EXPECT_EQ(clock->text(), "3:39");
}

}  // namespace
}  // namespace game_test
