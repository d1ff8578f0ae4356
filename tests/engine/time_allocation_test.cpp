// Proves that a frame of the scheduler, the routines and the tweens allocates nothing once
// they are running.

#include <gtest/gtest.h>

#include <memory>

#include "engine/time/clock.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/tween.h"
#include "support/allocation_counter.h"
#include "support/frame_delta.h"

using testing_support::AllocationCounter;


namespace {

using engine::Clock;
using engine::Routine;
using engine::Routines;
using engine::Scheduler;
using engine::Tweens;

// The scheduler and routine tests require more than this many calls in total, so a single caller
// running once per frame would not be enough to pass them.
constexpr int kFrames = 300;
using testing_support::kFrame;

TEST(SchedulerAllocation, TheCounterSeesAnAllocation) {
  // Without this, a counter that never counts would make the tests below pass vacuously.
  AllocationCounter counter;
  // Made after the counter, so the one allocation of `make_unique` falls inside the counted span.
  // Reading `*p` below keeps the object in use.
  auto p = std::make_unique<int>(7);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(*p, 7);
}

TEST(SchedulerAllocation, RunningDueCallsDoesNotAllocate) {
  Clock clock;
  Scheduler scheduler(clock);
  long ticks = 0;
  scheduler.registerMethod("everyFrame", [&] { ++ticks; });
  scheduler.registerMethod("slow", [&] { ++ticks; });
  scheduler.registerMethod("oneShot", [&] { ++ticks; });
  scheduler.registerMethod("farAway", [&] { ++ticks; });
  // The four calls cover different states: one due very often, one at a slower beat, one that
  // fires once and ends, and one still pending unless the frames last more than 3.3 s each (1000 s
  // over 300 frames).
  scheduler.invokeRepeating("everyFrame", 0.0f, 0.001f);
  scheduler.invokeRepeating("slow", 0.1f, 0.3f);
  scheduler.invoke("oneShot", 1.0f);
  scheduler.invoke("farAway", 1000.0f);

  // Constructed last, because registering methods and scheduling calls may allocate. Moving it
  // above the set-up would count that work as well.
  AllocationCounter counter;
  for (int i = 0; i < kFrames; ++i) {
    clock.beginFrame(kFrame);
    scheduler.runDue();
    // Name look-ups the game makes each frame.
    (void)scheduler.isInvoking("farAway");
    (void)scheduler.hasMethod("slow");
  }
  EXPECT_EQ(counter.count(), 0);
  EXPECT_GT(ticks, kFrames);  // the calls really ran
}

// Keeps a suspended routine in the set, so that stepping past one that is not ready is measured
// too. The pointer is copied into the coroutine frame, so the counter it points to must outlive
// the last resume.
Routine waitsForever(long* resumes) {
  co_await engine::waitForSeconds(1e6f);
  ++*resumes;
}

Routine resumesEveryFrame(long* resumes) {
  for (;;) {
    ++*resumes;
    co_await engine::nextFrame();
  }
}

// Switches between the two kinds of timed wait, so that starting a new wait of either kind happens
// inside the counted frames and not just during set-up.
Routine alternates(long* resumes) {
  for (;;) {
    co_await engine::waitForSeconds(0.05f);
    ++*resumes;
    co_await engine::waitForSecondsRealtime(0.05f);
    ++*resumes;
  }
}

TEST(RoutineAllocation, SteppingRoutinesDoesNotAllocate) {
  Clock clock;
  Routines routines(clock);
  long resumes = 0;
  // Calling a coroutine may allocate its frame, so all three are created before the counter
  // exists.
  routines.start(waitsForever(&resumes));
  routines.start(resumesEveryFrame(&resumes));
  routines.start(alternates(&resumes));

  AllocationCounter counter;
  for (int i = 0; i < kFrames; ++i) {
    clock.beginFrame(kFrame);
    routines.step();
  }
  EXPECT_EQ(counter.count(), 0);
  EXPECT_GT(resumes, kFrames);
}

TEST(TweenAllocation, SteppingTweensDoesNotAllocate) {
  Clock clock;
  Tweens tweens(clock);
  float alpha = 0.0f;
  float fill = 0.0f;
  // Loops forever, so it is still turning round at the last frame. The second tween covers the
  // eased, real-time path.
  tweens.start({.from = 0.0f,
                .to = 1.0f,
                .duration = 0.5f,
                .loop = engine::TweenLoop::PingPong,
                .loops = engine::TweenSettings::kForever},
               [&](float v) { alpha = v; });
  tweens.start({.from = 0.0f,
                .to = 1.0f,
                .duration = 100.0f,
                .ease = engine::Ease::EaseInOut,
                .time = engine::TweenTime::Real},
               [&](float v) { fill = v; });

  AllocationCounter counter;
  for (int i = 0; i < kFrames; ++i) {
    clock.beginFrame(kFrame);
    tweens.step();
  }
  EXPECT_EQ(counter.count(), 0);
  // Both tweens start at 0, so a value above that shows the steps reached the apply callbacks.
  EXPECT_GT(alpha, 0.0f);
  EXPECT_GT(fill, 0.0f);
}

}  // namespace
