/*
 * Feeds tweens a fixed sequence of frames and checks the values and completions their callbacks
 * receive. A frame begins on the `Clock` first and is then stepped by the `Tweens` bound to it, so
 * each step sees the new time. Starting a tween applies its start value at once, later steps apply
 * the values in between, and the completion runs after the last leg has ended. Handles are used to
 * ask whether a tween is still running, also after its slot has been taken by another. The fixture
 * shares one clock and one set of tweens within a test, while the two larger tables build a fresh
 * pair for each case.
 */
#include "engine/time/tween.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/time/clock.h"

namespace {

using engine::Clock;
using engine::Ease;
using engine::TweenHandle;
using engine::TweenLoop;
using engine::Tweens;
using engine::TweenSettings;
using engine::TweenTime;

// Frames of 1/64 s: exact in binary, so tween times land where the cases say.
constexpr float kFrame = 1.0f / 64.0f;
// For values in the middle of a leg. Ends are mostly compared with `EXPECT_EQ`, because a finished
// fade has to land exactly on its target.
constexpr float kTolerance = 1e-5f;

class TweenTest : public testing::Test {
 protected:
  void frame(float delta = kFrame) {
    clock.beginFrame(delta);
    tweens.step();
  }
  void frames(int count, float delta = kFrame) {
    for (int i = 0; i < count; ++i) frame(delta);
  }

  Clock clock;
  // Must stay below `clock`: members are built in declaration order and destroyed in reverse, so
  // the clock exists for the whole life of the tweens bound to it.
  Tweens tweens{clock};
};

TEST(TweenEase, CurvesAtChosenPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The expected values follow t² for `EaseIn`, 1 - (1 - t)² for `EaseOut` and t²(3 - 2t) for
  // `EaseInOut`; at 0.25 the last gives 0.0625 * 2.5 = 0.15625. The final two cases need t limited
  // to 0..1 first: unlimited, t² at -2 would be 4 instead of 0.
  const Case cases[] = {
      {Ease::Linear, 0.0f, 0.0f},    {Ease::Linear, 0.25f, 0.25f},
      {Ease::Linear, 1.0f, 1.0f},    {Ease::EaseIn, 0.5f, 0.25f},
      {Ease::EaseIn, 1.0f, 1.0f},    {Ease::EaseOut, 0.5f, 0.75f},
      {Ease::EaseOut, 0.0f, 0.0f},   {Ease::EaseInOut, 0.25f, 0.15625f},
      {Ease::EaseInOut, 0.5f, 0.5f}, {Ease::EaseInOut, 0.75f, 0.84375f},
      {Ease::EaseInOut, 1.0f, 1.0f}, {Ease::EaseIn, -2.0f, 0.0f},
      {Ease::EaseOut, 3.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(engine::evaluateEase(c.ease, c.t), c.expected, 1e-6f)
        << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST_F(TweenTest, AlphaFadeReachesZeroThenCompletesOnce) {
  float alpha = -1.0f;
  int applies = 0;
  int completions = 0;
  // Starts as true, so the check for false below also shows that the completion wrote to it.
  bool activeInsideCompletion = true;
  TweenHandle fade;
  // The completion reads `fade` by reference. That works because it runs in a later step, after
  // the assignment; the apply made inside `start` happens before it and must not use the handle.
  fade = tweens.start(
      {.from = 1.0f, .to = 0.0f, .duration = 0.5f},
      [&](float a) {
        alpha = a;
        ++applies;
      },
      [&] {
        ++completions;
        activeInsideCompletion = tweens.isActive(fade);
      });
  EXPECT_EQ(alpha, 1.0f) << "the start value is applied at once";
  EXPECT_TRUE(tweens.isActive(fade));

  // 16 frames are 0.25 s, half of the fade. 15 more make 31/64 s, which leaves 1/32 of the way to
  // go.
  frames(16);
  EXPECT_NEAR(alpha, 0.5f, kTolerance);
  frames(15);
  EXPECT_NEAR(alpha, 1.0f / 32.0f, kTolerance);
  EXPECT_EQ(completions, 0);
  frame();  // exactly 0.5 s
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(activeInsideCompletion);
  EXPECT_FALSE(tweens.isActive(fade));

  const int appliesAtEnd = applies;
  frames(10);
  EXPECT_EQ(applies, appliesAtEnd);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PingPongValuesAtChosenTimes) {
  struct Sample {
    int frame;  // of 1/64 s, counted from the start
    float value;
  };
  struct Case {
    const char* name;
    TweenSettings settings;
    std::vector<Sample> samples;
    int completesAtFrame;  // -1: never within the samples
  };
  // Samples count in frames, with 64 to a second. In the first case frame 176 is 2.75 s, three
  // quarters up the third leg, so 7.5; four legs end at frame 256. The eased case fixes the order
  // of operations: at frame 112 the way back is at 1 - 0.75 = 0.25, and easing that gives 0.0625.
  // Easing first and mirroring afterwards would give 0.4375.
  const Case cases[] = {
      {"there and back twice",
       {.from = 0.0f, .to = 10.0f, .duration = 1.0f, .loop = TweenLoop::PingPong, .loops = 4},
       {{16, 2.5f}, {64, 10.0f}, {96, 5.0f}, {128, 0.0f}, {176, 7.5f}, {224, 5.0f}},
       256},
      {"there and back, ending on the way back",
       {.from = 2.0f, .to = 4.0f, .duration = 0.5f, .loop = TweenLoop::PingPong, .loops = 3},
       {{16, 3.0f}, {48, 3.0f}, {80, 3.0f}, {95, 4.0f - 2.0f / 32.0f}},
       96},
      {"forever",
       {.from = 0.0f,
        .to = 1.0f,
        .duration = 0.25f,
        .loop = TweenLoop::PingPong,
        .loops = TweenSettings::kForever},
       {{8, 0.5f}, {16, 1.0f}, {24, 0.5f}, {6400 + 4, 0.25f}, {6400 + 20, 0.75f}},
       -1},
      {"restart",
       {.from = 0.0f, .to = 1.0f, .duration = 1.0f, .loop = TweenLoop::Restart, .loops = 3},
       {{32, 0.5f}, {96, 0.5f}, {160, 0.5f}, {191, 63.0f / 64.0f}},
       192},
      {"eased there and back",
       {.from = 0.0f,
        .to = 1.0f,
        .duration = 1.0f,
        .ease = Ease::EaseIn,
        .loop = TweenLoop::PingPong,
        .loops = 2},
       {{32, 0.25f}, {96, 0.25f}, {112, 0.0625f}},
       128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock caseClock;
    Tweens caseTweens(caseClock);
    float value = -100.0f;
    int completedAt = -1;
    int frameNumber = 0;
    // `frameNumber` is raised before each step, so the completion records the number of the frame
    // that is being stepped.
    const TweenHandle h = caseTweens.start(
        c.settings, [&](float v) { value = v; }, [&] { completedAt = frameNumber; });
    // The loop can only move forward, so the samples of a case have to be listed in rising frame
    // order.
    for (const Sample& s : c.samples) {
      while (frameNumber < s.frame) {
        ++frameNumber;
        caseClock.beginFrame(kFrame);
        caseTweens.step();
      }
      EXPECT_NEAR(value, s.value, kTolerance) << "frame " << s.frame;
    }
    if (c.completesAtFrame < 0) {
      EXPECT_TRUE(caseTweens.isActive(h));
      continue;
    }
    // Runs five frames past the end: a late or repeated completion would store a higher number in
    // `completedAt`.
    while (frameNumber < c.completesAtFrame + 5) {
      ++frameNumber;
      caseClock.beginFrame(kFrame);
      caseTweens.step();
    }
    EXPECT_EQ(completedAt, c.completesAtFrame);
    // Legs count from 0 and odd ones run backwards. Four loops end on leg 3, back at `from`; three
    // end on leg 2, at `to`. A restarting tween ends at `to` whatever the count.
    const int lastLeg = c.settings.loops - 1;
    const bool endsBackwards = c.settings.loop == TweenLoop::PingPong && lastLeg % 2 == 1;
    EXPECT_EQ(value, endsBackwards ? c.settings.from : c.settings.to);
  }
}

TEST_F(TweenTest, ScaledTweensHoldDuringAPauseAndRealOnesRunOn) {
  float scaled = -1.0f;
  float real = -1.0f;
  bool realDone = false;
  bool scaledDone = false;
  tweens.start(
      {.duration = 1.0f}, [&](float v) { scaled = v; }, [&] { scaledDone = true; });
  tweens.start(
      {.duration = 1.0f, .time = TweenTime::Real}, [&](float v) { real = v; },
      [&] { realDone = true; });
  frames(32);
  EXPECT_NEAR(scaled, 0.5f, kTolerance);
  EXPECT_NEAR(real, 0.5f, kTolerance);
  // With the scale at 0 the scaled tween gets no time, while the real one uses these 32 frames for
  // its second half and completes.
  clock.setTimeScale(0.0f);
  frames(32);
  EXPECT_NEAR(scaled, 0.5f, kTolerance);
  EXPECT_EQ(real, 1.0f);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
  // At half speed the remaining 0.5 s of the scaled tween takes 64 frames.
  clock.setTimeScale(0.5f);
  frames(64);
  EXPECT_EQ(scaled, 1.0f);
  EXPECT_TRUE(scaledDone);
}

TEST_F(TweenTest, StopWithAndWithoutCompleting) {
  struct Case {
    const char* name;
    TweenSettings settings;
    bool complete;
    int framesBeforeStop;
    float expectedValue;
    int expectedCompletions;
  };
  // In the last case 80 frames are 1.25 s, so the tween is on its second leg, heading back down at
  // 0.75. An endless tween has no final leg, so the completing stop goes to the end of this one,
  // which is 0.
  const Case cases[] = {
      {"plain stop keeps the current value",
       {.from = 0.0f, .to = 1.0f, .duration = 1.0f},
       false,
       16,
       0.25f,
       0},
      {"completing stop jumps to the end",
       {.from = 0.0f, .to = 1.0f, .duration = 1.0f},
       true,
       16,
       1.0f,
       1},
      {"completing a finite ping-pong ends where it would have",
       {.from = 0.0f, .to = 1.0f, .duration = 1.0f, .loop = TweenLoop::PingPong, .loops = 2},
       true,
       16,
       0.0f,
       1},
      {"completing an endless ping-pong ends its current leg",
       {.from = 0.0f,
        .to = 1.0f,
        .duration = 1.0f,
        .loop = TweenLoop::PingPong,
        .loops = TweenSettings::kForever},
       true,
       64 + 16,
       0.0f,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock caseClock;
    Tweens caseTweens(caseClock);
    float value = -1.0f;
    int completions = 0;
    const TweenHandle h = caseTweens.start(
        c.settings, [&](float v) { value = v; }, [&] { ++completions; });
    for (int i = 0; i < c.framesBeforeStop; ++i) {
      caseClock.beginFrame(kFrame);
      caseTweens.step();
    }
    caseTweens.stop(h, c.complete);
    EXPECT_FALSE(caseTweens.isActive(h));
    EXPECT_NEAR(value, c.expectedValue, kTolerance);
    EXPECT_EQ(completions, c.expectedCompletions);
    caseTweens.stop(h, true);  // already ended: nothing more happens
    // 100 frames are longer than any leg in the table, so a tween that was still running would
    // move the value or complete again.
    for (int i = 0; i < 100; ++i) {
      caseClock.beginFrame(kFrame);
      caseTweens.step();
    }
    EXPECT_NEAR(value, c.expectedValue, kTolerance);
    EXPECT_EQ(completions, c.expectedCompletions);
    EXPECT_EQ(caseTweens.activeCount(), 0u);
  }
}

TEST_F(TweenTest, ZeroOrBadDurationEndsAtTheFirstStep) {
  // NaN needs its own case because comparisons such as `d <= 0` are false for it.
  const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  for (const float d : durations) {
    float value = -1.0f;
    int completions = 0;
    // The callbacks refer to locals of this loop pass, so the tween has to end before the pass
    // does. The checks below confirm that it has.
    const TweenHandle h = tweens.start(
        {.from = 3.0f, .to = 7.0f, .duration = d}, [&](float v) { value = v; },
        [&] { ++completions; });
    EXPECT_EQ(value, 3.0f) << d;
    frame();
    EXPECT_EQ(value, 7.0f) << d;
    EXPECT_EQ(completions, 1) << d;
    EXPECT_FALSE(tweens.isActive(h));
  }
}

TEST_F(TweenTest, CallbacksMayStopAndStartTweens) {
  float value = -1.0f;
  std::vector<float> secondLeg;
  TweenHandle first;
  TweenHandle second;
  int selfStopApplies = 0;
  TweenHandle selfStopping;

  // Completion starts the next tween on the same target, reusing the slot just freed.
  first = tweens.start(
      {.from = 0.0f, .to = 1.0f, .duration = 0.25f}, [&](float v) { value = v; },
      [&] {
        second = tweens.start({.from = 1.0f, .to = 0.0f, .duration = 0.25f}, [&](float v) {
          value = v;
          secondLeg.push_back(v);
        });
      });
  // Stops itself from inside its own apply on the second step.
  selfStopping = tweens.start({.duration = 10.0f}, [&](float) {
    // The call made by `start` is the first and the second step makes the third. The completing
    // stop calls this function again before it returns; testing for exactly 3 keeps that fourth
    // call from stopping once more.
    if (++selfStopApplies == 3) tweens.stop(selfStopping, true);
  });

  frames(16);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(tweens.isActive(second));
  // The old handle has to stay inactive although its slot now holds `second`; a handle that only
  // named the slot would report the new tween.
  EXPECT_FALSE(tweens.isActive(first));
  ASSERT_EQ(secondLeg.size(), 1u) << "started in a step: only its start value so far";
  frames(8);
  EXPECT_NEAR(value, 0.5f, kTolerance);
  frames(8);
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(tweens.isActive(second));

  // The completing stop called apply once more from inside apply, then ended it.
  EXPECT_EQ(selfStopApplies, 4);
  EXPECT_FALSE(tweens.isActive(selfStopping));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TweenStartedInsideAStepIsFirstAdvancedByTheNext) {
  std::vector<std::int64_t> laterFrames;
  int outerApplies = 0;
  tweens.start({.duration = 1.0f}, [&](float) {
    if (++outerApplies != 3) return;
    // Appended after the slot being stepped, so this step's loop reaches it too.
    tweens.start({.duration = 1.0f}, [&](float) { laterFrames.push_back(clock.frameCount()); });
  });
  frames(4);
  // The outer tween makes its third apply in frame 2, so the inner one gets its start value there.
  // Had the same step also advanced it, 2 would appear twice.
  EXPECT_EQ(laterFrames, (std::vector<std::int64_t>{2, 3, 4}));
}

TEST_F(TweenTest, TurnsAndEndsAreExactForValuesOfDifferentMagnitude) {
  // 1 + (0.001 - 1) is not 0.001 in float; a fill or a fade must still land on its ends.
  const float from = 1.0f;
  const float to = 0.001f;
  float value = -1.0f;
  tweens.start({.from = from, .to = to, .duration = 0.25f, .loop = TweenLoop::PingPong, .loops = 3},
               [&](float v) { value = v; });
  // One leg is 0.25 s, or 16 frames, so each block stops exactly on a turn or on the end. The
  // comparisons are exact on purpose.
  frames(16);
  EXPECT_EQ(value, to);
  frames(16);
  EXPECT_EQ(value, from);
  frames(16);
  EXPECT_EQ(value, to);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, StopAllFromACallbackAndATimerWithoutApply) {
  int completions = 0;
  float other = -1.0f;
  // Passes an empty apply, so the tween acts as a plain timer. Its completion clears the whole set
  // while the step is still under way, which the step has to survive.
  tweens.start({.duration = 0.125f}, {}, [&] {
    ++completions;
    tweens.stopAll();
  });
  const TweenHandle longer = tweens.start({.duration = 1.0f}, [&](float v) { other = v; });
  frames(8);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens.isActive(longer));
  // The value is read rather than predicted, since whether `longer` was advanced in the stopping
  // frame is left open. What counts is that it stays put for 64 more frames, enough for it to have
  // finished.
  const float frozen = other;
  frames(64);
  EXPECT_EQ(other, frozen);
  EXPECT_LT(frozen, 1.0f);
}

}  // namespace
