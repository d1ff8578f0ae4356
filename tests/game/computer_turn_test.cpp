// The computer's turn in a match against it: "Thinking...", the wait for a banner, the
// placement on its baseline, the cue's back-swing and stroke with the powder correction, a
// whole turn from the rest to the next rest, and what a pause, a new match or leaving the
// match does to a turn in progress.

#include "game/computer_turn_fixture.h"

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/ui/notification_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using engine::Vector3;
using game::mainScript;

constexpr float kBaselineZ = 9.5f;
constexpr float kContact = 0.69f + 0.5f;  // striker centre to coin centre when touching

// Adds measuring helpers to the shared fixture. Several tests predict the computer's random
// choices exactly by drawing from a copy of the game's generator, so they depend on the order in
// which the game makes its draws.
class ComputerTurn : public testing_support::ComputerTurnTest {
 protected:
  [[nodiscard]] float strikerX() { return game().cueBallObj->position().x; }

  // The sign the placement draws next, from a copy of the game's generator.
  static int signFrom(engine::Random& random) { return random.range(1, 3) * 2 - 3; }

  // Runs frames while `still` holds, at most limit; the frames run.
  template <typename Pred>
  int framesWhile(Pred still, int limit) {
    // The condition is tested before each frame, so one that is already false gives 0 and runs
    // nothing. A result equal to the limit normally means the wait ran out, which is why callers
    // check the count or the state afterwards.
    int n = 0;
    while (n < limit && still()) {
      frames(1);
      ++n;
    }
    return n;
  }

  // The label must be both active and hold the exact text, so a hidden label that still carries
  // old text counts as not shown.
  [[nodiscard]] bool thinkingShown() {
    const mainScript& g = game();
    return g.bottomBlinkingTextObj != nullptr && g.bottomBlinkingTextObj->activeSelf() &&
           g.bottomBlinkingTextText != nullptr && g.bottomBlinkingTextText->text() == "Thinking...";
  }

  // Positions of the board for the placement tests: coins at rest on the computer's
  // baseline at these x.
  void coinsOnBaseline(const std::vector<float>& xs) {
    // The i-th x goes to piece i, so a list of 17 spots uses pieces 0 to 16.
    for (std::size_t i = 0; i < xs.size(); ++i) place(int(i), xs[i], kBaselineZ);
  }

  // Comparing x alone is enough because the striker and these coins share the same baseline z. An
  // empty list gives 1e9, which reads as no coin near.
  [[nodiscard]] float nearestCoinTo(float x, const std::vector<float>& xs) {
    float nearest = 1e9f;
    for (float c : xs) nearest = std::min(nearest, std::fabs(c - x));
    return nearest;
  }
};

TEST_F(ComputerTurn, AnEmptyBaselineGivesAUniformlyRandomSpot) {
  std::set<int> signs;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    computerToMove(0.0f, 1);
    engine_->random().reseed(seed);
    // The copy is taken after the reseed and leaves the game's own generator where it was, so both
    // produce the same numbers.
    engine::Random expected = engine_->random();
    // The draws must follow the order of the placement: first the side, where 1 gives -1 and 2
    // gives +1, then the distance from the centre. Swapping them would pair the numbers wrongly
    // and fail the exact comparison below.
    const int s = signFrom(expected);
    const float u = expected.range(0.0f, 8.4f);
    game().aiPlaceBall();
    signs.insert(s);
    EXPECT_EQ(strikerX(), float(s) * u) << "seed " << seed;
    EXPECT_EQ(game().cueBallObj->position().z, kBaselineZ);
    EXPECT_EQ(game().cueBallObj->position().y, 3.6f);
    EXPECT_EQ(game().cueParentObjTransform->position(), game().cueBallObj->position());
    EXPECT_EQ(game().cueBallMeshTrans->parent(), game().cueBallObj);
  }
  // Both sides must have come up among the twelve seeds, or only half of the baseline would have
  // been tested.
  EXPECT_EQ(signs.size(), 2u);
}

TEST_F(ComputerTurn, ACoinOnTheBaselineIsAvoidedSpotBySpot) {
  // 6.72 is 8.4 - 16.8 / 10, the first distance the placement tries, so the coin takes the
  // positive first spot and leaves the negative one free.
  const std::vector<float> coin{6.72f};
  bool minusFirst = false;
  bool minusSecond = false;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    computerToMove(0.0f, 1);
    coinsOnBaseline(coin);
    engine_->random().reseed(seed);
    engine::Random expected = engine_->random();
    game().aiPlaceBall();
    const float x = strikerX();
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_GE(nearestCoinTo(x, coin), kContact);
    EXPECT_GE(x, -8.4f);
    EXPECT_LE(x, 8.4f);

    // The first spot is +-6.72; at -6.72 the larger gap is the one towards the coin,
    // which the striker stops 0.75 short of.
    if (signFrom(expected) < 0) {
      // The gap is 13.44 - 1.19 - 0.75 = 11.5. The furthest spot is then -6.72 + 11.5 = 4.78,
      // which is 1.94 from the coin: contact distance plus the 0.75 margin.
      const float gap = (6.72f + 6.72f - kContact) - 0.75f;
      EXPECT_NEAR(x, -6.72f + expected.range(0.0f, gap), 2e-3f);
      minusFirst = true;
      continue;
    }
    // +6.72 is taken; the second spot is +-(8.4 - 16.8 / 9).
    if (signFrom(expected) < 0) {
      // The spot is -(8.4 - 1.867) = -6.533, and the gap to the coin comes to about 11.31. The
      // side was drawn a second time to get here, so the distance is the third draw.
      const float spot = -(8.4f - 16.8f / 9.0f);
      const float gap = (6.72f - spot - kContact) - 0.75f;
      EXPECT_NEAR(x, spot + expected.range(0.0f, gap), 2e-3f);
      minusSecond = true;
    }
  }
  // Both predicted branches must have been reached by some seed. Seeds that draw the positive side
  // twice are held only to the general limits above.
  EXPECT_TRUE(minusFirst && minusSecond);
}

TEST_F(ComputerTurn, EveryCandidateTakenLeavesTheStrikerAtTheEndOfTheLastDrawnSide) {
  std::vector<float> spots;
  // For n from 10 down to 3 the formula gives a pair of mirrored spots, 16 in all. At n = 2 it
  // gives 8.4 - 8.4 = 0, which has no mirror image and is added once, making 17.
  for (int n = 10; n >= 2; --n) {
    const float l = 8.4f - 16.8f / float(n);
    spots.push_back(l);
    if (l != 0.0f) spots.push_back(-l);
  }
  ASSERT_EQ(spots.size(), 17u);
  std::set<float> ends;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    computerToMove(0.0f, 1);
    coinsOnBaseline(spots);
    engine_->random().reseed(seed);
    engine::Random expected = engine_->random();
    int lastSign = 0;
    // One side is drawn for each n from 10 to 1, and only the last one matters. At n = 1 the
    // distance is 8.4 - 16.8 = -8.4, so a last draw of +1 puts the striker at -8.4, the opposite
    // end.
    for (int n = 10; n >= 1; --n) lastSign = signFrom(expected);
    game().aiPlaceBall();
    EXPECT_EQ(strikerX(), -8.4f * float(lastSign)) << "seed " << seed;
    ends.insert(strikerX());
  }
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(ComputerTurn, ASpotHemmedInOnBothSidesIsKeptRatherThanMovedTowardsACoin) {
  // Both first spots +-6.72 are free, with coins 1.5 away on either side: too close for
  // the striker to move at all.
  const std::vector<float> coins{5.22f, 8.22f, -5.22f, -8.22f};
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    computerToMove(0.0f, 1);
    coinsOnBaseline(coins);
    engine_->random().reseed(seed);
    engine::Random expected = engine_->random();
    game().aiPlaceBall();
    // Contact leaves 1.5 - 1.19 = 0.31 of room on either side, less than the 0.75 margin, so there
    // is no range to move in. The striker stays exactly on the spot given by the first draw.
    EXPECT_EQ(strikerX(), 6.72f * float(signFrom(expected))) << "seed " << seed;
    EXPECT_GE(nearestCoinTo(strikerX(), coins), kContact);
  }
}

TEST_F(ComputerTurn, StartsWithThinkingAndPlacesThenChoosesOnSchedule) {
  computerToMove(0.0f, 1);
  place(9, 0.0f, 0.0f);
  mainScript& g = game();
  // The layout helper has already set this flag, and the cue distance below is given a leftover
  // value, so the checks after the start prove that the start itself sets one and clears the
  // other.
  g.aiPlaying = false;
  g.cueDistance = 0.7f;
  g.aiStart();
  EXPECT_TRUE(g.aiPlaying);
  EXPECT_TRUE(thinkingShown());
  EXPECT_EQ(g.cueDistance, 0.0f);
  EXPECT_FALSE(g.scheduleAiModeBasedCallAfterNotif);

  const engine::Scheduler& s = engine_->scheduler();
  ASSERT_TRUE(s.isInvoking("aiPlaceBall"));
  ASSERT_TRUE(s.isInvoking("aiStepCueBallTarget"));
  const int toPlace = framesWhile([&] { return s.isInvoking("aiPlaceBall"); }, 200);
  // The second wait begins where the first ended, so the two are added to count from the start of
  // the turn: 30 frames, or 0.5 s, to the placement and 60, or 1.0 s, to the choice.
  const int toChoose = toPlace + framesWhile([&] { return s.isInvoking("aiStepCueBallTarget"); }, 200);
  EXPECT_NEAR(toPlace, 30, 1);
  EXPECT_NEAR(toChoose, 60, 1);
  EXPECT_TRUE(thinkingShown());
}

TEST_F(ComputerTurn, OutsideClassicTheReleasedTurnSchedulesNothing) {
  computerToMove(0.0f, 1);
  for (const auto mode : {mainScript::CHALLENGES, mainScript::TIME_TRIAL, mainScript::PRACTICE}) {
    game().gameMode = mode;
    // The flag is raised again for each mode because the call clears it even when it schedules
    // nothing.
    game().scheduleAiModeBasedCallAfterNotif = true;
    game().aiModeBasedCall();
    EXPECT_FALSE(game().scheduleAiModeBasedCallAfterNotif);
    EXPECT_FALSE(anyStepPending()) << "mode " << int(mode);
  }
}

TEST_F(ComputerTurn, ATurnThatBeginsUnderABannerWaitsForItToGo) {
  computerToMove(0.0f, 1);
  place(9, 0.0f, 0.0f);
  mainScript& g = game();
  g.showNotification("Queen covered by Ravi [ CPU ]", 3.0f);
  g.aiStart();
  EXPECT_TRUE(g.scheduleAiModeBasedCallAfterNotif);
  EXPECT_FALSE(anyStepPending());

  const engine::Scheduler& s = engine_->scheduler();
  const int shown =
      framesWhile([] { return !game::notificationScript::notifText.empty(); }, 600);
  EXPECT_GE(shown, 3 * 60);
  // Staying below the limit shows that the wait ended because the banner went, not because the
  // frames ran out.
  EXPECT_LT(shown, 600);
  EXPECT_FALSE(g.scheduleAiModeBasedCallAfterNotif);
  ASSERT_TRUE(s.isInvoking("aiPlaceBall"));
  EXPECT_NEAR(framesWhile([&] { return s.isInvoking("aiPlaceBall"); }, 200), 30, 1);
  // This count starts once the placement is done, so 30 more frames put the choice at 60 after the
  // banner has gone.
  EXPECT_NEAR(framesWhile([&] { return s.isInvoking("aiStepCueBallTarget"); }, 200), 30, 1);
}

TEST_F(ComputerTurn, TheCueStrikesOnItsFiftiethStepWithThePowderCorrection) {
  struct Case {
    float powder;
    float force;
    float power;
  };
  // The power is the force less 30 times the powder, held between 0.25 and 10. In the last case
  // 0.65 - 0.15 = 0.5 lies inside the limits and passes unchanged.
  const Case cases[] = {
      {0.01f, 0.3f, 0.25f},  // 0.3 - 0.3 = 0, raised to the least power
      {0.0f, 20.0f, 10.0f},  // cut to the most
      {0.005f, 0.65f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("force " + std::to_string(c.force) + ", powder " + std::to_string(c.powder));
    computerToMove(0.0f, 1);
    place(9, 0.0f, 0.0f);
    mainScript& g = game();
    mainScript::powderAmountVal = c.powder;
    g.showBottomBlinkingText("Thinking...");
    g.strikerVerticalAnimTarget = 0.8f;
    g.aiHitForce = c.force;
    g.cueDistance = 0.0f;
    const int strikes = g.strikeCount;
    g.aiCueAnimStart();
    EXPECT_EQ(g.strikerVerticalAnimTarget, 0.0f);
    EXPECT_EQ(g.aiCueAnimValue, 0.03f);

    // Nothing moves for 1.1 s, then one step a frame.
    const int still = framesWhile([&] { return g.cueDistance == 0.0f; }, 200);
    EXPECT_NEAR(still, 66, 1);
    // The wait above ended on the frame that first moved the cue, so that step is already counted.
    int steps = 1;
    float deepest = g.cueDistance;
    float last = g.cueDistance;
    while (g.strikeCount == strikes && steps < 200) {
      frames(1);
      if (g.cueDistance != last) ++steps;
      last = g.cueDistance;
      deepest = std::max(deepest, last);
    }
    EXPECT_EQ(steps, 50);
    EXPECT_GT(deepest, 1.0f);
    EXPECT_LT(deepest, 1.05f);
    EXPECT_LE(g.cueDistance, 0.0f);
    EXPECT_EQ(g.strikeCount, strikes + 1);
    EXPECT_FLOAT_EQ(lastStrikePower(), c.power);
    EXPECT_FALSE(thinkingShown());
    EXPECT_FALSE(engine_->scheduler().isInvoking("aiAnimateCue"));

    // Exactly one shot, though the step repeated every frame.
    ASSERT_GT(waitForRest(), 0.0f);
    EXPECT_EQ(g.strikeCount, strikes + 1);
    // The powder amount is static and outlives both this case and the fixture, so it is set back
    // for whatever runs next.
    mainScript::powderAmountVal = 0.0f;
  }
}

TEST_F(ComputerTurn, AWholeTurnRunsFromTheRestToTheStrikeAndTheNextRest) {
  mainScript& g = game();
  g.aiDifficulty = 2;
  g.strikeCount = 1;  // past the opening break
  clearBoard();
  place(0, -5.0f, -2.0f);
  place(9, 3.0f, 1.0f);
  place(10, -4.0f, 4.0f);
  place(18, 0.0f, 0.0f);
  // Player 1 plays softly into the empty side: nothing drops, the turn passes.
  placeStriker(6.0f);
  aimAt(12.0f, -2.0f);
  ASSERT_GT(shoot(0.3f), 0.0f);
  ASSERT_EQ(mainScript::currentTurn, game::PLAYER_2);
  EXPECT_TRUE(g.aiPlaying);
  EXPECT_TRUE(thinkingShown());
  EXPECT_EQ(g.strikerVerticalAnimTarget, 0.8f);
  EXPECT_EQ(g.cueBallObj->position(), g.baselineCentre(game::PLAYER_2));

  const float restAt = engine_->clock().time();
  const engine::Scheduler& s = engine_->scheduler();
  framesWhile([&] { return s.isInvoking("aiPlaceBall"); }, 120);
  EXPECT_NEAR(engine_->clock().time() - restAt, 0.5f, 0.02f);
  EXPECT_EQ(g.cueBallObj->position().z, kBaselineZ);
  EXPECT_EQ(g.cueParentObjTransform->position(), g.cueBallObj->position());

  framesWhile([&] { return !s.isInvoking("aiAnimateCue"); }, 600);
  const float cueAt = engine_->clock().time();
  EXPECT_GE(cueAt - restAt, 1.0f);
  // Pieces 0 to 8 belong to player 1, so a target of 9 or more is one of the computer's coins or
  // the queen, piece 18.
  EXPECT_GE(g.aiBallNum, 9);
  EXPECT_GT(g.aiHitForce, 0.0f);

  // The count began at 1 and player 1's shot made it 2, so the computer's strike makes it 3.
  framesWhile([&] { return g.strikeCount == 2; }, 300);
  ASSERT_EQ(g.strikeCount, 3);
  // The first cue step falls 1.1 s after the cue animation is scheduled and the fiftieth 49 frames
  // later, about 1.92 s in all.
  EXPECT_NEAR(engine_->clock().time() - cueAt, 1.1f + 49.0f / 60.0f, 0.04f);
  EXPECT_FALSE(mainScript::ballIsStanding);
  EXPECT_FALSE(thinkingShown());
  EXPECT_GE(lastStrikePower(), 0.25f);

  ASSERT_GT(waitForRest(), 0.0f);
  // Either the computer pocketed one of its own and goes on, or player 1 is to move.
  if (mainScript::currentTurn == game::PLAYER_2) {
    EXPECT_TRUE(g.aiPlaying);
    // If a banner is up when the computer goes on, its next turn is held by the flag instead of
    // being scheduled, so either state is right.
    EXPECT_TRUE(s.isInvoking("aiPlaceBall") || g.scheduleAiModeBasedCallAfterNotif);
  } else {
    EXPECT_FALSE(g.aiPlaying);
    EXPECT_FALSE(anyStepPending());
  }
}

TEST_F(ComputerTurn, TheSameSeedPlaysTheSameTurn) {
  struct Result {
    float x, yaw, power;
    int target;
    std::vector<Vector3> after;
  };
  const auto playOnce = [&](std::uint64_t seed) {
    computerToMove(0.0f, 1);
    place(9, 3.0f, 1.0f);
    place(10, -4.0f, 4.0f);
    place(11, 1.0f, -6.0f);
    place(0, -5.0f, -2.0f);
    // Reseeding comes last before the turn so that both runs start it from the same point in the
    // random sequence.
    engine_->random().reseed(seed);
    mainScript& g = game();
    // The turning speed could carry over from the previous run and change how the second aim
    // proceeds, so it starts from zero each time.
    g.aiTurningSpeed = 0.0f;
    g.aiStart();
    const int strikes = g.strikeCount;
    framesWhile([&] { return g.strikeCount == strikes; }, 1200);
    Result r{strikerX(), g.cueRotValueX, lastStrikePower(), g.aiBallNum, {}};
    EXPECT_GT(waitForRest(), 0.0f);
    for (engine::GameObject* piece : g.ballsArray) {
      // A pocketed piece gets a fixed position off the board, so the comparison depends on whether
      // it dropped and not on where its inactive object lies.
      r.after.push_back(piece->activeSelf() ? piece->position() : Vector3(99.0f));
    }
    return r;
  };
  const Result a = playOnce(5);
  const Result b = playOnce(5);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.yaw, b.yaw);
  EXPECT_EQ(a.power, b.power);
  EXPECT_EQ(a.target, b.target);
  EXPECT_EQ(a.after, b.after);
}

TEST_F(ComputerTurn, APauseFreezesTheTurnAndResumingFinishesIt) {
  computerToMove(0.0f, 1);
  place(9, 3.0f, 1.0f);
  mainScript& g = game();
  g.aiStart();
  const engine::Scheduler& s = engine_->scheduler();
  framesWhile([&] { return !s.isInvoking("aiAnimateCue"); }, 600);
  // The cue rests for about 66 frames first, so 80 frames put it some 14 steps into its fifty.
  frames(80);  // into the back-swing
  ASSERT_GT(g.cueDistance, 0.0f);

  g.pauseGameFunction();
  ASSERT_TRUE(g.bGamePaused);
  EXPECT_EQ(engine_->clock().timeScale(), 0.0f);
  const float drawn = g.cueDistance;
  const int strikes = g.strikeCount;
  const float gameTime = engine_->clock().time();
  // Frames keep running while paused, but game time stands still at time scale 0, so the pending
  // cue step stays scheduled without advancing.
  frames(300);
  EXPECT_EQ(g.cueDistance, drawn);
  EXPECT_EQ(g.strikeCount, strikes);
  EXPECT_EQ(engine_->clock().time(), gameTime);
  EXPECT_TRUE(s.isInvoking("aiAnimateCue"));

  g.switchScreen("InGame");
  // The switch to the game screen takes some frames, and the game is resumed only once that screen
  // is current.
  framesWhile([] { return mainScript::curScreen != "InGame"; }, 300);
  g.pauseUnpauseGame();
  EXPECT_FALSE(g.bGamePaused);
  framesWhile([&] { return g.strikeCount == strikes; }, 120);
  EXPECT_EQ(g.strikeCount, strikes + 1);
}

TEST_F(ComputerTurn, ANewMatchCancelsEveryPendingStep) {
  struct Case {
    const char* name;
    float after;  // seconds of the turn before the new match
  };
  // At 60 frames a second these are about 12, 78 and 180 frames: before the placement at 30, after
  // the choice at 60, and well into the turn.
  for (const Case c : {Case{"before placement", 0.2f}, Case{"while aiming", 1.3f},
                       Case{"during the cue's swing", 3.0f}}) {
    SCOPED_TRACE(c.name);
    computerToMove(0.0f, 2);
    // A bank shot: a long search with its step pending.
    place(9, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
      place(i, i % 2 == 0 ? -4.0f : 4.0f, i < 2 ? -4.0f : 4.0f);
    }
    mainScript& g = game();
    g.aiStart();
    frames(int(c.after * 60.0f));
    ASSERT_TRUE(anyStepPending());
    const int strikesBefore = g.strikeCount;
    // At least one strike is on the count beforehand, so the zero checked at the end can only come
    // from the new match.
    ASSERT_GE(strikesBefore, 1);

    g.startNewGame();
    EXPECT_FALSE(anyStepPending());
    EXPECT_FALSE(g.aiPlaying);
    for (int i = 0; i < 900 && !g.tossDone; ++i) frames(1);
    // After the toss, 240 more frames give a step left over from the old turn time to show itself
    // as a strike or a change of turn.
    frames(240);
    EXPECT_EQ(g.strikeCount, 0);
    EXPECT_EQ(mainScript::currentTurn, game::PLAYER_1);
    EXPECT_FALSE(g.aiPlaying);
  }
}

TEST_F(ComputerTurn, LeavingTheMatchStopsTheComputersTurn) {
  computerToMove(0.0f, 1);
  place(9, 3.0f, 1.0f);
  mainScript& g = game();
  g.aiStart();
  // At 70 frames the placement and the choice have both run, so the match is left with an aim or
  // cue step pending.
  frames(70);
  ASSERT_TRUE(anyStepPending());
  const int strikes = g.strikeCount;
  g.quitToMainMenu();
  EXPECT_FALSE(anyStepPending());
  EXPECT_FALSE(g.aiPlaying);
  // The frames go on after leaving so that a step that survived would have time to strike and
  // raise the count.
  frames(400);
  EXPECT_EQ(g.strikeCount, strikes);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
}

}  // namespace
