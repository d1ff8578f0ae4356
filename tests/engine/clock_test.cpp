/*
 * Drives the frame clock with chosen deltas and checks its two time lines: real time, which takes
 * long frames in full, and game time, which is scaled and then capped per frame. Game time is also
 * paid out in fixed steps of 0.02 s, and a remainder too small for a step is carried to the next
 * frame. A frame is beginFrame followed by nextFixedStep until it returns false; inside a step the
 * clock reports the step's time and delta, outside it the frame's.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Clock;

// Runs one frame the way the app loop does and returns how many fixed steps it held.
int runFrame(Clock& clock, float realDelta) {
  clock.beginFrame(realDelta);
  // The loop must run until nextFixedStep returns false: that call takes the clock out of the last
  // step, so times read afterwards are the frame's.
  int steps = 0;
  while (clock.nextFixedStep()) ++steps;
  return steps;
}

TEST(Clock, StartsAtZero) {
  const Clock clock;
  EXPECT_EQ(clock.time(), 0.0f);
  EXPECT_EQ(clock.realTimeSinceStartup(), 0.0f);
  EXPECT_EQ(clock.deltaTime(), 0.0f);
  EXPECT_EQ(clock.frameCount(), 0);
  EXPECT_EQ(clock.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.02f);
}

TEST(Clock, TimeScaleDrivesGameTimeAndFixedStepsButNotRealTime) {
  struct Case {
    float scale;
    float frameDelta;
    int frames;
    int expectedSteps;
  };
  // Sixty frames of 1/60 s are 1 s of real time; at half scale that is 0.5 s of game time, or 0.5
  // / 0.02 = 25 steps.
  const Case cases[] = {
      {0.0f, 1.0f / 60.0f, 60, 0},
      {0.5f, 1.0f / 60.0f, 60, 25},
      {1.0f, 1.0f / 60.0f, 60, 50},
      // Frames exactly one step long: one step each, never zero then two.
      {1.0f, 0.02f, 100, 100},
      {0.5f, 0.04f, 100, 100},
      {2.0f, 0.01f, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " frame " << c.frameDelta);
    Clock clock;
    clock.setTimeScale(c.scale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      const int frameSteps = runFrame(clock, c.frameDelta);
      // Checked frame by frame, since a total of 100 could hide an empty frame followed by one
      // with two steps. At 1/60 s and scale 1 a frame is shorter than a step, so some rightly have
      // none.
      if (c.frameDelta * c.scale == Clock::kFixedDeltaTime) {
        ASSERT_EQ(frameSteps, 1) << "frame " << i;
      }
      steps += frameSteps;
    }
    const float real = c.frameDelta * static_cast<float>(c.frames);
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_NEAR(clock.time(), real * c.scale, 1e-5f);
    EXPECT_NEAR(clock.timeSinceLevelLoad(), real * c.scale, 1e-5f);
    EXPECT_NEAR(clock.realTimeSinceStartup(), real, 1e-5f);
    EXPECT_NEAR(clock.deltaTime(), c.frameDelta * c.scale, 1e-7f);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), c.frameDelta);
    EXPECT_EQ(clock.frameCount(), c.frames);
  }
}

TEST(Clock, FixedStepsReportTheirOwnTimeAndDelta) {
  Clock clock;
  clock.setTimeScale(0.75f);
  double previousStepTime = 0.0;
  for (int frame = 0; frame < 200; ++frame) {
    clock.beginFrame(1.0f / 60.0f);
    const double frameTime = clock.timePrecise();
    const float frameDelta = clock.deltaTime();
    EXPECT_FALSE(clock.inFixedStep());
    while (clock.nextFixedStep()) {
      ASSERT_TRUE(clock.inFixedStep());
      EXPECT_FLOAT_EQ(clock.deltaTime(), 0.02f);
      EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 1.0f / 60.0f);
      const double stepTime = clock.timePrecise();
      // A step does not run ahead of its frame and trails it by less than a step. With 0.0125 s of
      // game time per frame, the first step comes in frame 2, at 0.02 against 0.025.
      EXPECT_LE(stepTime, frameTime);
      EXPECT_LT(frameTime - stepTime, 0.02);
      EXPECT_NEAR(stepTime - previousStepTime, 0.02, 1e-6);
      previousStepTime = stepTime;
    }
    EXPECT_FALSE(clock.inFixedStep());
    EXPECT_EQ(clock.timePrecise(), frameTime);
    EXPECT_EQ(clock.deltaTime(), frameDelta);
  }
  // Fails if no step ran at all, when the checks inside the loop would have been skipped.
  EXPECT_GT(previousStepTime, 0.0);
}

TEST(Clock, HugeFrameIsCappedForGameTimeAndStepsButNotForRealTime) {
  Clock clock;
  EXPECT_EQ(runFrame(clock, 0.01f), 0);  // leaves 0.01 in the accumulator
  const int steps = runFrame(clock, 5.0f);
  // 0.01 left over + 0.25 admitted = 13 steps, and 0.25 + 0.01 - 0.26 = 0 left.
  EXPECT_EQ(steps, 13);
  EXPECT_NEAR(clock.time(), 0.26f, 1e-6f);
  EXPECT_NEAR(clock.deltaTime(), Clock::kMaxFrameGameTime, 1e-7f);
  EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 5.0f);
  EXPECT_NEAR(clock.realTimeSinceStartup(), 5.01f, 1e-5f);

  // Time scale multiplies before the cap, so a fast-forward cannot exceed it either.
  clock.setTimeScale(10.0f);
  // The scaled 0.1 * 10 = 1 s is capped to 0.25, which makes 12 steps and leaves 0.01; game time
  // goes from 0.26 to 0.51.
  EXPECT_EQ(runFrame(clock, 0.1f), 12);
  EXPECT_NEAR(clock.time(), 0.51f, 1e-6f);

  // Normal frames afterwards run normally.
  clock.setTimeScale(1.0f);
  int later = 0;
  // The 0.01 left over stays below a step, so each 0.02 frame still gives one step.
  for (int i = 0; i < 50; ++i) later += runFrame(clock, 0.02f);
  EXPECT_EQ(later, 50);
}

TEST(Clock, PauseKeepsRemainderAndStopsStepsAtOnce) {
  Clock clock;
  clock.beginFrame(0.05f);  // two steps and 0.01 due
  ASSERT_TRUE(clock.nextFixedStep());
  // One of the two due steps has run, so 0.03 is still held when the pause comes.
  clock.setTimeScale(0.0f);
  EXPECT_FALSE(clock.nextFixedStep());
  EXPECT_FALSE(clock.inFixedStep());
  for (int i = 0; i < 30; ++i) EXPECT_EQ(runFrame(clock, 0.1f), 0);
  EXPECT_NEAR(clock.time(), 0.05f, 1e-6f);
  EXPECT_EQ(clock.deltaTime(), 0.0f);
  EXPECT_NEAR(clock.realTimeSinceStartup(), 3.05f, 1e-5f);
  // Resuming runs the step held back plus the new frame's: 0.03 + 0.01 = two steps.
  clock.setTimeScale(1.0f);
  EXPECT_EQ(runFrame(clock, 0.01f), 2);
}

TEST(Clock, TimeSinceLevelLoadCountsScaledTimeFromTheMark) {
  Clock clock;
  for (int i = 0; i < 50; ++i) runFrame(clock, 0.02f);
  clock.markLevelLoaded();
  EXPECT_EQ(clock.timeSinceLevelLoad(), 0.0f);
  for (int i = 0; i < 25; ++i) runFrame(clock, 0.02f);
  clock.setTimeScale(0.0f);
  for (int i = 0; i < 25; ++i) runFrame(clock, 0.02f);
  // Only the 25 unpaused frames after the mark count: 25 * 0.02 = 0.5. Game time adds the 1 s
  // before it, and real time also the 0.5 s of pause.
  EXPECT_NEAR(clock.timeSinceLevelLoad(), 0.5f, 1e-5f);
  EXPECT_NEAR(clock.time(), 1.5f, 1e-5f);
  EXPECT_NEAR(clock.realTimeSinceStartup(), 2.0f, 1e-5f);
}

TEST(Clock, BadInputIsHarmless) {
  struct DeltaCase {
    float delta;
  };
  const DeltaCase deltas[] = {{-1.0f},
                              {std::numeric_limits<float>::quiet_NaN()},
                              {std::numeric_limits<float>::infinity()},
                              {-std::numeric_limits<float>::infinity()}};
  for (const DeltaCase& c : deltas) {
    SCOPED_TRACE(c.delta);
    Clock clock;
    EXPECT_EQ(runFrame(clock, c.delta), 0);
    EXPECT_EQ(clock.time(), 0.0f);
    EXPECT_EQ(clock.realTimeSinceStartup(), 0.0f);
    EXPECT_EQ(clock.unscaledDeltaTime(), 0.0f);
    // A rejected delta counts as 0, but the frame itself is still counted.
    EXPECT_EQ(clock.frameCount(), 1);
  }

  struct ScaleCase {
    float requested;
    float expected;
  };
  // Negative and NaN scales become 0, a pause, while too large ones, infinity included, stop at
  // the maximum.
  const ScaleCase scales[] = {{-1.0f, 0.0f},
                              {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                              {std::numeric_limits<float>::infinity(), Clock::kMaxTimeScale},
                              {1e9f, Clock::kMaxTimeScale},
                              {0.25f, 0.25f}};
  for (const ScaleCase& c : scales) {
    Clock clock;
    clock.setTimeScale(c.requested);
    EXPECT_EQ(clock.timeScale(), c.expected) << c.requested;
    runFrame(clock, 0.1f);
    EXPECT_TRUE(std::isfinite(clock.time()));
  }
}

}  // namespace
