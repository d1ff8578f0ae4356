/*
 * Drives coroutine routines through a hand-stepped clock and checks when they start, wait, stop
 * and are destroyed. A routine writes named events, stamped with frame, game time and real time,
 * to a shared log, and the tests compare the names, order and stamps. The fixture's frame() is the
 * only thing that moves time: it advances the clock, then steps the runner. Starting a routine
 * runs it at once up to its first wait, so events can appear before the first frame.
 */
#include "engine/time/routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/clock.h"

namespace {

using engine::Clock;
using engine::nextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Routines;
using engine::waitForSeconds;
using engine::waitForSecondsRealtime;

// A power of two is exact in binary, so sums of frames carry no rounding and waits can be checked
// to the frame: 0.5 s is exactly 32 frames.
constexpr float kFrame = 1.0f / 64.0f;

struct Event {
  std::string what;
  std::int64_t frame;
  double gameTime;
  double realTime;
};

// What the routines below write to; they receive it by pointer, so it outlives their frames.
struct Log {
  // Must be set before a routine logs, since add() reads it without a check. The fixture's
  // constructor does so.
  const Clock* clock = nullptr;
  std::vector<Event> events;
  void add(std::string what) {
    events.push_back(
        {std::move(what), clock->frameCount(), clock->timePrecise(), clock->realTimePrecise()});
  }
  // Gives the first event of that name, or null. The pointer leads into the vector, so a later
  // add() may leave it dangling; use it before stepping further.
  const Event* find(const std::string& what) const {
    for (const Event& e : events) {
      if (e.what == what) return &e;
    }
    return nullptr;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const Event& e : events) result.push_back(e.what);
    return result;
  }
};
using Names = std::vector<std::string>;

// Sets a flag when destroyed, to see that a routine's frame (and its locals) went away.
struct DestroyedFlag {
  bool* flag;
  // The flag is set only if the body got as far as building the local, so it can't tell of a
  // routine that never ran.
  ~DestroyedFlag() { *flag = true; }
};

// The same for a routine's parameter, which lives in the frame from the call on, so it
// also tells when the frame of a routine that never ran goes away. Only the last owner
// sets the flag.
class OwnedFlag {
 public:
  explicit OwnedFlag(bool* flag) : flag_(flag) {}
  // Calling a coroutine moves its parameters into the frame. Emptying the source keeps the
  // caller's temporary from setting the flag when it dies at the end of the call expression.
  OwnedFlag(OwnedFlag&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
  OwnedFlag& operator=(OwnedFlag&&) = delete;
  ~OwnedFlag() {
    if (flag_ != nullptr) *flag_ = true;
  }

 private:
  bool* flag_;
};

// The first event is logged before the wait, so it holds the time at which the wait began.
Routine waitGame(Log* log, float seconds) {
  log->add("game-start");
  co_await waitForSeconds(seconds);
  log->add("game-done");
}

Routine waitReal(Log* log, float seconds) {
  log->add("real-start");
  co_await waitForSecondsRealtime(seconds);
  log->add("real-done");
}

// The wait follows each tick, the last one too, so the routine outlives its last tick by a step.
// With times = 3 it ticks at the start and in steps 1 and 2, then ends in step 3.
Routine everyFrame(Log* log, int times) {
  for (int i = 0; i < times; ++i) {
    log->add("tick");
    co_await nextFrame();
  }
}

Routine finishesAtOnce(Log* log) {
  log->add("ran");
  // With no wait in the body, this statement is what makes the function a coroutine.
  co_return;
}

// The guard is unnamed but still lives in the frame. The 100 s wait is 6400 frames, longer than
// the tests run, so the flag is set by a stop or by the runner's end.
Routine guarded(Log* log, OwnedFlag /*guard*/) {
  log->add("guarded-start");
  co_await waitForSeconds(100.0f);
  log->add("guarded-end");
}

class RoutineTest : public testing::Test {
 protected:
  RoutineTest() { log.clock = &clock; }
  // The clock moves first, so the step sees the new time and frame number.
  void frame(float delta = kFrame) {
    clock.beginFrame(delta);
    routines.step();
  }
  void frames(int count, float delta = kFrame) {
    for (int i = 0; i < count; ++i) frame(delta);
  }

  // Declared before the runner that is built on it, so it also outlives the runner: members are
  // destroyed in reverse order.
  Clock clock;
  Routines routines{clock};
  Log log;
};

TEST_F(RoutineTest, StartRunsUpToTheFirstWait) {
  const RoutineHandle h = routines.start(waitGame(&log, 0.25f));
  EXPECT_EQ(log.names(), (Names{"game-start"}));
  EXPECT_TRUE(routines.isRunning(h));
  EXPECT_EQ(routines.runningCount(), 1u);

  const RoutineHandle done = routines.start(finishesAtOnce(&log));
  // A handle stays valid after its routine has ended; valid() doesn't mean running.
  EXPECT_TRUE(done.valid());
  EXPECT_FALSE(routines.isRunning(done));
  EXPECT_EQ(routines.runningCount(), 1u);
}

TEST_F(RoutineTest, GameTimeWaitsPauseWithTheGameAndRealTimeWaitsDoNot) {
  // Starting at frame 4 instead of 0 shows that waits count from the start of the routine.
  frames(4);
  routines.start(waitGame(&log, 0.5f));
  routines.start(waitReal(&log, 0.5f));
  frames(16);  // a quarter second in
  clock.setTimeScale(0.0f);
  // The real wait has 0.25 s left and ends 16 frames into the pause; the game wait keeps its
  // remaining 0.25 s throughout.
  frames(64);  // a paused second
  const Event* real = log.find("real-done");
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->frame, 4 + 32);  // exactly 0.5 s of real time after it started
  EXPECT_EQ(log.find("game-done"), nullptr);

  clock.setTimeScale(1.0f);
  // The remaining 0.25 s is 16 frames, so 15 must fall one short and the next one must finish it.
  frames(15);
  EXPECT_EQ(log.find("game-done"), nullptr);
  frame();
  const Event* game = log.find("game-done");
  ASSERT_NE(game, nullptr);
  EXPECT_NEAR(game->gameTime - log.find("game-start")->gameTime, 0.5, 1e-9);
  // Real time adds up to 0.25 s before the pause, 1 s in it and 0.25 s after it.
  EXPECT_NEAR(game->realTime - log.find("game-start")->realTime, 1.5, 1e-9);
  EXPECT_EQ(routines.runningCount(), 0u);
}

TEST_F(RoutineTest, ZeroAndBadWaitsResumeInTheNextStep) {
  const float seconds[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  for (const float s : seconds) {
    log.events.clear();
    routines.start(waitGame(&log, s));
    routines.start(waitReal(&log, s));
    // Even a wait that is already over suspends the routine: nothing resumes inside start().
    EXPECT_EQ(log.names(), (Names{"game-start", "real-start"})) << s;
    frame();
    EXPECT_EQ(log.names(), (Names{"game-start", "real-start", "game-done", "real-done"})) << s;
  }
}

TEST_F(RoutineTest, NextFrameResumesOncePerStepEvenWhilePaused) {
  // Game time stands still but the frame count goes on, and nextFrame() follows the frames.
  clock.setTimeScale(0.0f);
  const RoutineHandle h = routines.start(everyFrame(&log, 3));
  frames(5);
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[0].frame, 0);
  EXPECT_EQ(log.events[1].frame, 1);
  EXPECT_EQ(log.events[2].frame, 2);
  EXPECT_FALSE(routines.isRunning(h));
}

Routine starter(Log* log, Routines* routines) {
  co_await nextFrame();
  log->add("starter");
  // The nested start runs the new routine to its first wait before it returns, so its tick lands
  // between the two starter events.
  routines->start(everyFrame(log, 2));
  log->add("starter-after");
}

TEST_F(RoutineTest, RoutineStartedDuringAStepRunsAtOnceButNotTwiceInThatStep) {
  routines.start(starter(&log, &routines));
  frame();
  EXPECT_EQ(log.names(), (Names{"starter", "tick", "starter-after"}));
  frame();
  EXPECT_EQ(log.names(), (Names{"starter", "tick", "starter-after", "tick"}));
  // The inner routine ticked in frames 1 and 2 and needs this third step to leave its last wait.
  frame();
  EXPECT_EQ(routines.runningCount(), 0u);
}

Routine stopper(Log* log, Routines* routines, RoutineHandle victim) {
  // At 64 frames a second this is 3.2 frames, so it resumes in the fourth.
  co_await waitForSeconds(0.05f);
  routines->stop(victim);
  log->add(routines->isRunning(victim) ? "victim-alive" : "victim-stopped");
}

TEST_F(RoutineTest, StoppingFromInsideAnotherRoutineDestroysTheFrame) {
  bool destroyed = false;
  const RoutineHandle victim = routines.start(guarded(&log, OwnedFlag(&destroyed)));
  routines.start(stopper(&log, &routines, victim));
  frames(4);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(routines.isRunning(victim));
  EXPECT_EQ(log.names(), (Names{"guarded-start", "victim-stopped"}));
  frames(100);
  EXPECT_EQ(log.find("guarded-end"), nullptr);
}

// The handle comes by pointer because start() returns it only after the body has run to its first
// wait. It may be read only after that wait.
Routine stopsItself(Log* log, Routines* routines, const RoutineHandle* self, bool* destroyed) {
  const DestroyedFlag guard{destroyed};
  co_await nextFrame();
  // The frame can't be freed while its own code runs. The handle reads as stopped at once, the
  // body goes on to its next wait, and there the frame is destroyed.
  routines->stop(*self);
  log->add(routines->isRunning(*self) ? "self-alive" : "self-stopped");
  co_await nextFrame();
  log->add("after-own-stop");
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait) {
  bool destroyed = false;
  RoutineHandle self;
  self = routines.start(stopsItself(&log, &routines, &self, &destroyed));
  frame();
  EXPECT_EQ(log.names(), (Names{"self-stopped"}));
  // Set within the same frame() call as the stop, without waiting for another step.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(routines.isRunning(self));
  frames(3);
  EXPECT_EQ(log.names(), (Names{"self-stopped"}));
}

Routine stopsEverything(Log* log, Routines* routines) {
  co_await nextFrame();
  // The other routines are stopped here, while this one still logs once and then ends at its next
  // wait.
  routines->stopAll();
  log->add("stopped-all");
  co_await nextFrame();
  log->add("survived");
}

TEST_F(RoutineTest, StopAllFromInsideARoutine) {
  bool destroyed = false;
  routines.start(guarded(&log, OwnedFlag(&destroyed)));
  routines.start(stopsEverything(&log, &routines));
  routines.start(everyFrame(&log, 100));
  frame();
  frames(3);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(routines.runningCount(), 0u);
  const Names names = log.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "survived"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "stopped-all"), 1);
  // The ticker ran when started and was stopped in the first step, before or after its
  // second tick depending on slot order; it never reaches a third.
  EXPECT_LE(std::count(names.begin(), names.end(), "tick"), 2);
}

TEST_F(RoutineTest, StaleHandlesStayStoppedWhenTheirSlotIsReused) {
  // One tick and one wait, so the next step ends it and frees its slot.
  const RoutineHandle first = routines.start(everyFrame(&log, 1));
  frame();
  ASSERT_FALSE(routines.isRunning(first));
  const RoutineHandle second = routines.start(everyFrame(&log, 5));
  // The slot alone can't identify a routine once it is reused; the old handle must still be told
  // apart from the new one.
  EXPECT_EQ(second.slot, first.slot);
  EXPECT_TRUE(routines.isRunning(second));
  EXPECT_FALSE(routines.isRunning(first));
  routines.stop(first);  // must not touch the new routine
  EXPECT_TRUE(routines.isRunning(second));
  // Stopping a default handle, or one with a slot this test never used, must do nothing.
  routines.stop(RoutineHandle{});
  routines.stop(RoutineHandle{999, 0});
  EXPECT_TRUE(routines.isRunning(second));
}

TEST_F(RoutineTest, FramesAreDestroyedWithTheRunnerOrTheUnstartedRoutine) {
  bool destroyedByRunner = false;
  bool destroyedUnstarted = false;
  {
    Routines local(clock);
    local.start(guarded(&log, OwnedFlag(&destroyedByRunner)));
    // The call builds the frame and moves the guard into it, but the body waits for start().
    // Declared after the runner, this object is destroyed before it.
    Routine neverStarted = guarded(&log, OwnedFlag(&destroyedUnstarted));
    EXPECT_FALSE(destroyedUnstarted);
  }
  EXPECT_TRUE(destroyedByRunner);
  EXPECT_TRUE(destroyedUnstarted);
  // The unstarted one never ran a line.
  EXPECT_EQ(log.names(), (Names{"guarded-start"}));
}

}  // namespace
