/*
 * Checks delayed and repeating calls by name against game time that the tests advance by hand.
 * Methods are registered under a name first, then scheduled; each frame moves the clock and then
 * runs what is due. Most methods only record their name, time and frame, and the tests compare
 * those records with the expected order and times. Nothing runs at the moment of scheduling, so
 * even a call with no delay waits for the next pass.
 */
#include "engine/time/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/time/clock.h"

namespace {

using engine::Clock;
using engine::Scheduler;

// Frames of 1/64 s: exact in binary, so due times never tie with frame times by accident.
constexpr float kFrame = 1.0f / 64.0f;

class SchedulerTest : public testing::Test {
 protected:
  struct Call {
    std::string name;
    double time;
    std::int64_t frame;
  };

  // Registers methods that only record that they ran.
  void registerRecorders(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // The lambda keeps the bare pointer, so names must outlive the scheduler's use of them; the
      // string literals passed here do.
      scheduler.registerMethod(name, [this, name] { record(name); });
    }
  }
  void record(const char* name) {
    calls.push_back({name, clock.timePrecise(), clock.frameCount()});
  }
  // The clock moves before the pass, so calls are judged due, and recorded, by the new time.
  void frame(float delta = kFrame) {
    clock.beginFrame(delta);
    scheduler.runDue();
  }
  void frames(int count, float delta = kFrame) {
    for (int i = 0; i < count; ++i) frame(delta);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const Call& c : calls) result.push_back(c.name);
    return result;
  }
  using Names = std::vector<std::string>;

  // Comes before the scheduler, which is built on it and must not outlive it.
  Clock clock;
  Scheduler scheduler{clock};
  std::vector<Call> calls;
};

TEST_F(SchedulerTest, RunsInDueOrderWithTiesInSchedulingOrder) {
  registerRecorders({"a", "b", "c", "d", "e"});
  scheduler.invoke("c", 0.2f);
  scheduler.invoke("a", 0.05f);
  scheduler.invoke("d", 0.1f);
  // Same delay as a, scheduled after it, so it has to run after it.
  scheduler.invoke("b", 0.05f);
  scheduler.invoke("e", 0.3f);
  frame(0.04f);
  EXPECT_TRUE(calls.empty());
  frame(0.21f);  // time 0.25: everything but e is due in the same pass
  EXPECT_EQ(names(), (Names{"a", "b", "d", "c"}));
  // Time is now 0.29, just short of e's 0.3; the next frame brings it to 0.31.
  frame(0.04f);
  EXPECT_EQ(names(), (Names{"a", "b", "d", "c"}));
  frame(0.02f);
  EXPECT_EQ(names(), (Names{"a", "b", "d", "c", "e"}));
  EXPECT_FALSE(scheduler.isInvoking());
}

TEST_F(SchedulerTest, OneShotRunsInTheFirstFrameAtOrAfterItsTime) {
  registerRecorders({"a"});
  // Moves the start away from time zero, so a delay measured from zero instead of from now would
  // show.
  frames(10);
  const double scheduledAt = clock.timePrecise();
  scheduler.invoke("a", 0.5f);
  frames(64);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GE(calls[0].time, scheduledAt + 0.5);
  // The call may be late by less than one frame, never by a whole one.
  EXPECT_LT(calls[0].time, scheduledAt + 0.5 + kFrame);
}

TEST_F(SchedulerTest, ZeroOrBadDelayRunsAtTheNextRunDue) {
  registerRecorders({"a"});
  const float delays[] = {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
  for (const float delay : delays) {
    calls.clear();
    scheduler.invoke("a", delay);
    // Still pending after invoke() returns, which shows that a bad or zero delay doesn't run the
    // method on the spot.
    EXPECT_TRUE(scheduler.isInvoking("a"));
    frame();
    EXPECT_EQ(calls.size(), 1u) << delay;
    EXPECT_FALSE(scheduler.isInvoking("a"));
  }
}

TEST_F(SchedulerTest, RepeatingKeepsItsPhase) {
  registerRecorders({"tick"});
  scheduler.invokeRepeating("tick", 0.1f, 0.25f);
  frames(64);  // one second
  // The beats are due at 0.1, 0.35, 0.6 and 0.85, and each runs in the first frame at or after its
  // time: 0.1 * 64 = 6.4, so frame 7, which is 7/64 = 0.109375.
  const double expected[] = {0.109375, 0.359375, 0.609375, 0.859375};
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_NEAR(calls[i].time, expected[i], 1e-9) << i;
  }
  EXPECT_TRUE(scheduler.isInvoking("tick"));
}

TEST_F(SchedulerTest, RepeatShorterThanAFrameRunsOncePerFrame) {
  registerRecorders({"fast"});
  scheduler.invokeRepeating("fast", 0.0f, 0.001f);
  frames(30, 1.0f / 60.0f);
  ASSERT_EQ(calls.size(), 30u);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // With no delay the first call comes in frame 1, then one in each frame, though some 16 beats
    // fit into 1/60 s.
    EXPECT_EQ(calls[i].frame, static_cast<std::int64_t>(i) + 1);
  }
  // A long frame does not make up for the beats it skipped.
  frame(0.25f);
  EXPECT_EQ(calls.size(), 31u);
  // Neither does a rate of zero or a negative one, which count as the smallest rate.
  scheduler.cancelInvoke();
  calls.clear();
  scheduler.invokeRepeating("fast", 0.0f, 0.0f);
  frames(5);
  // Without this the first repeat would go on beside the second and spoil the count of 5 + 5.
  scheduler.cancelInvoke("fast");
  scheduler.invokeRepeating("fast", 0.0f, -1.0f);
  frames(5);
  EXPECT_EQ(calls.size(), 10u);
}

TEST_F(SchedulerTest, SlowFrameDropsMissedBeatsOfASlowRepeat) {
  registerRecorders({"tick"});
  scheduler.invokeRepeating("tick", 0.1f, 0.1f);
  frame(0.25f);  // beats at 0.1 and 0.2 were due: one call
  ASSERT_EQ(calls.size(), 1u);
  // The next beat counts from the late call, not from the missed ones.
  frame(0.05f);  // 0.30
  EXPECT_EQ(calls.size(), 1u);
  // The beat at 0.2 had already passed when the late call ran at 0.25, so the next is due at 0.35:
  // not yet at 0.30, but reached at 0.36.
  frame(0.06f);  // 0.36 >= 0.25 + 0.1
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SchedulerTest, CancelByNameDropsEveryPendingCallOfThatName) {
  registerRecorders({"a", "b", "c"});
  scheduler.invoke("a", 0.1f);
  scheduler.invoke("a", 0.2f);
  scheduler.invokeRepeating("b", 0.0f, 0.05f);
  scheduler.invoke("c", 0.1f);
  // Both pending calls of a go, whatever their due times, while b and c stay.
  scheduler.cancelInvoke("a");
  // Cancelling an unknown name is harmless, whereas scheduling one aborts.
  scheduler.cancelInvoke("never-registered");
  EXPECT_FALSE(scheduler.isInvoking("a"));
  EXPECT_TRUE(scheduler.isInvoking("b"));
  EXPECT_TRUE(scheduler.isInvoking("c"));
  frames(16);  // 0.25 s
  const Names ran = names();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "a"), 0);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "c"), 1);
  EXPECT_GE(std::count(ran.begin(), ran.end(), "b"), 4);
}

TEST_F(SchedulerTest, CancelAllDropsEverything) {
  registerRecorders({"a", "b"});
  scheduler.invoke("a", 0.1f);
  scheduler.invokeRepeating("b", 0.1f, 0.1f);
  EXPECT_TRUE(scheduler.isInvoking());
  scheduler.cancelInvoke();
  EXPECT_FALSE(scheduler.isInvoking());
  EXPECT_FALSE(scheduler.isInvoking("a"));
  EXPECT_FALSE(scheduler.isInvoking("b"));
  frames(64);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SchedulerTest, IsInvokingInsideTheCall) {
  // Both flags start at the opposite of what is expected, so the test also fails if a method never
  // runs.
  bool oneShotPending = true;
  bool repeatPending = false;
  scheduler.registerMethod("once", [&] { oneShotPending = scheduler.isInvoking("once"); });
  scheduler.registerMethod("again", [&] { repeatPending = scheduler.isInvoking("again"); });
  EXPECT_FALSE(scheduler.isInvoking("once"));
  EXPECT_FALSE(scheduler.isInvoking("unknown"));
  scheduler.invoke("once", 0.0f);
  scheduler.invokeRepeating("again", 0.0f, 1.0f);
  frame();
  // A one-shot is taken off the pending calls before its method runs, while a repeat still counts
  // as pending during its own call.
  EXPECT_FALSE(oneShotPending);
  EXPECT_TRUE(repeatPending);
}

TEST_F(SchedulerTest, CallsMayScheduleAndCancelFromInsideACall) {
  registerRecorders({"later", "victim", "bystander"});
  int selfCancelRuns = 0;
  int chainRuns = 0;
  scheduler.registerMethod("spawner", [&] {
    record("spawner");
    scheduler.invoke("later", 0.0f);  // due now, but waits for the next pass
  });
  scheduler.registerMethod("selfCancel", [&] {
    ++selfCancelRuns;
    // A repeat that cancels itself from inside its call must not be scheduled again afterwards, so
    // it runs once.
    scheduler.cancelInvoke("selfCancel");
  });
  scheduler.registerMethod("killer", [&] {
    record("killer");
    scheduler.cancelInvoke("victim");  // due later in this same pass
  });
  scheduler.registerMethod("chain", [&] {
    // Schedules itself anew from inside its own call, which works because the one-shot is no
    // longer pending by then. It stops after three runs.
    if (++chainRuns < 3) scheduler.invoke("chain", 0.1f);
  });
  scheduler.registerMethod("registrar", [&] {
    // Adds to the registered methods while one of them is running, so the scheduler must allow the
    // set to grow during a pass.
    scheduler.registerMethod("late", [&] { record("late"); });
    scheduler.invoke("late", 0.0f);
  });

  scheduler.invoke("spawner", 0.01f);
  scheduler.invokeRepeating("selfCancel", 0.0f, 0.001f);
  scheduler.invoke("killer", 0.01f);
  scheduler.invoke("victim", 0.01f);
  scheduler.invoke("bystander", 0.01f);
  scheduler.invoke("chain", 0.0f);
  scheduler.invoke("registrar", 0.01f);

  // At 1/64 = 0.015625 s all seven calls are due in one pass. The two due at 0.0 go first but
  // record nothing; the rest tie at 0.01 and run in scheduling order, without the victim.
  frame();
  EXPECT_EQ(names(), (Names{"spawner", "killer", "bystander"}));
  frame();
  // Both were scheduled during the first pass with no delay, the spawner's before the registrar's,
  // and keep that order in the next one.
  EXPECT_EQ(names(), (Names{"spawner", "killer", "bystander", "later", "late"}));
  frames(64);
  EXPECT_EQ(selfCancelRuns, 1);
  EXPECT_EQ(chainRuns, 3);
  EXPECT_FALSE(scheduler.isInvoking());
}

TEST_F(SchedulerTest, NothingBecomesDueWhileTheTimeScaleIsZero) {
  registerRecorders({"once", "repeat"});
  scheduler.invoke("once", 0.1f);
  scheduler.invokeRepeating("repeat", 0.05f, 0.05f);
  clock.setTimeScale(0.0f);
  // Over 3 s of real time pass, but game time stays where it was, so the delays don't shrink.
  frames(200);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(scheduler.isInvoking("once"));
  clock.setTimeScale(1.0f);
  frames(7);  // 0.109375 s of game time
  // The repeat first runs at 0.0625, for its beat at 0.05. Its next beat counts from that due
  // time, not from the slightly late call, so it falls at 0.1 together with the one-shot. Both run
  // at 0.109375, the one-shot first; counted from the call, the beat would be due at 0.1125 and
  // miss this frame.
  EXPECT_EQ(names(), (Names{"repeat", "once", "repeat"}));
}

TEST_F(SchedulerTest, HasMethodAnswersByName) {
  registerRecorders({"onBallStand"});
  EXPECT_TRUE(scheduler.hasMethod("onBallStand"));
  const std::string prefix = "onBall";
  // Only the whole name counts; the start of a registered one is no match.
  EXPECT_FALSE(scheduler.hasMethod(prefix));
  EXPECT_FALSE(scheduler.hasMethod(""));
}

using SchedulerDeathTest = SchedulerTest;

TEST_F(SchedulerDeathTest, SchedulingAnUnregisteredNameAbortsNamingIt) {
  registerRecorders({"known"});
  // A death test runs the call in a child process and matches what it prints to the error stream,
  // so the abort doesn't end the test run. The name has to appear in the message for a typo to be
  // traceable.
  EXPECT_DEATH(scheduler.invoke("typoedName", 1.0f), "invoke: no method is registered.*typoedName");
  EXPECT_DEATH(scheduler.invokeRepeating("otherTypo", 1.0f, 1.0f), "otherTypo");
}

TEST_F(SchedulerDeathTest, RegisteringTwiceOrEmptyAborts) {
  registerRecorders({"known"});
  EXPECT_DEATH(scheduler.registerMethod("known", [] {}), "already registered.*known");
  // An empty function is refused when it is registered, not later when its call falls due.
  EXPECT_DEATH(scheduler.registerMethod("empty", {}), "empty");
}

}  // namespace
