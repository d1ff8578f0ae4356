#pragma once
// Frame-stepped routines: functions that run a little each frame, waiting in between for
// game time, real time or simply the next frame.
//
//   Routine fadeThenHide(Panel* panel) {
//     co_await waitForSeconds(0.5f);        // game time: pauses with the game
//     panel->hide();
//     co_await waitForSecondsRealtime(1);   // wall time: runs on during a pause
//     co_await nextFrame();
//   }
//   RoutineHandle h = routines.start(fadeThenHide(panel));
//
// A routine is a C++ coroutine returning Routine. It does nothing until started; its
// arguments are copied into its frame, so pass pointers or values, never references to
// temporaries. A member function routine keeps `this`, and a lambda routine refers to its
// captures in the lambda object, so the object (or the lambda) must outlive the routine.
// The three waits above are the only things a routine may co_await.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/std_compat.h"
#include "engine/time/slot_handle.h"

namespace engine {

class Clock;

enum class RoutineWait : std::uint8_t { NextFrame, GameTime, RealTime };

// The coroutine type. Owns its frame until it is given to Routines::start (a routine that
// is never started is destroyed with its Routine object).
class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::NextFrame;
    float seconds = 0.0f;

    Routine get_return_object() noexcept {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Suspended at birth: the runner decides when it first runs.
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // Suspended at the end, so the runner sees that it finished and destroys the frame.
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // The game does not use exceptions; one escaping a routine has no one to catch it.
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class Routines;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle release() noexcept;

  Handle handle_;
};

// What a routine co_awaits; made by the functions below.
class RoutineWaitFor {
 public:
  constexpr RoutineWaitFor(RoutineWait kind, float seconds) : kind_(kind), seconds_(seconds) {}
  [[nodiscard]] constexpr bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const noexcept {
    routine.promise().wait = kind_;
    routine.promise().seconds = seconds_;
  }
  constexpr void await_resume() const noexcept {}

 private:
  RoutineWait kind_;
  float seconds_;
};

// Resumes in the first step at least this much scaled game time later; it does not count
// down while the time scale is 0. 0, negative or NaN: the next step.
[[nodiscard]] constexpr RoutineWaitFor waitForSeconds(float gameSeconds) {
  return {RoutineWait::GameTime, gameSeconds};
}
// Resumes in the first step at least this much real time later, paused or not.
[[nodiscard]] constexpr RoutineWaitFor waitForSecondsRealtime(float realSeconds) {
  return {RoutineWait::RealTime, realSeconds};
}
// Resumes in the next step.
[[nodiscard]] constexpr RoutineWaitFor nextFrame() { return {RoutineWait::NextFrame, 0.0f}; }

using RoutineHandle = SlotHandle<Routine>;

// Owns running routines and resumes them once per frame. Times are read from the clock
// given at construction (scaled game time and real time since startup).
class Routines {
 public:
  explicit Routines(const Clock& clock);
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // Takes the routine and runs it at once up to its first wait, also when called from
  // inside step() (by another routine or a callback). Its waits count from that moment; it
  // is never resumed again in the step during which it began waiting. A routine that
  // finishes without waiting has ended when start returns (the handle is not running).
  // May allocate (the coroutine frame is allocated when the routine function is called).
  RoutineHandle start(Routine routine);
  // Ends the routine and destroys its frame (its locals' destructors run). Safe from
  // inside any routine. A routine that stops itself, or one of the routines whose code is
  // running further up the call chain, is no longer running from that moment but keeps
  // executing until its next co_await, where its frame is destroyed instead of suspended.
  // Nothing happens for a handle that has already ended.
  void stop(RoutineHandle handle);
  void stopAll();
  [[nodiscard]] bool isRunning(RoutineHandle handle) const;
  [[nodiscard]] std::size_t runningCount() const;

  // Once per frame, after the scheduled calls: resumes every routine whose wait is over,
  // in slot order (which depends only on the order of starts and stops). Does not
  // allocate. A call from inside a routine does nothing.
  void step();

 private:
  struct Slot {
    Routine::Handle coroutine;  // null when the slot is free
    std::uint32_t generation = 0;
    bool resuming = false;
    // Stopped while its code was on the call stack; destroyed when it next suspends.
    bool stopRequested = false;
    RoutineWait wait = RoutineWait::NextFrame;
    double deadline = 0.0;
    std::uint64_t waitBeganInStep = 0;
  };

  void resume(std::uint32_t slot);
  void destroyFrame(std::uint32_t slot);
  [[nodiscard]] std::uint32_t freeSlot();

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::uint64_t stepCount_ = 0;
  bool stepping_ = false;
};

}  // namespace engine
