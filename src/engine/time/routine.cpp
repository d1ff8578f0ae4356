/*
 * Runs coroutines piece by piece from a table of slots. start moves a frame into a free slot and
 * resumes it at once; when control comes back, resume either destroys the frame or records its new
 * wait in the slot, which step later checks against the clock. A handle pairs a slot index with
 * the slot's generation, raised when a routine ends, so old handles stop matching once the slot is
 * reused.
 */
#include "engine/time/routine.h"

#include <algorithm>

#include "engine/time/clock.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this test, self-assignment would destroy the frame and then keep a handle to it.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.release();
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::Handle Routine::release() noexcept {
  Handle handle = handle_;
  handle_ = {};
  return handle;
}

Routines::Routines(const Clock& clock) : clock_(clock) {
  // The game keeps a few routines alive at once; this keeps the first ones from growing
  // the table.
  slots_.reserve(16);
}

Routines::~Routines() { stopAll(); }

std::uint32_t Routines::freeSlot() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].coroutine) return i;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

RoutineHandle Routines::start(Routine routine) {
  Routine::Handle coroutine = routine.release();
  if (!coroutine) return {};
  const std::uint32_t slot = freeSlot();
  slots_[slot].coroutine = coroutine;
  // Built before the first resume: a routine that finishes there raises the slot's generation, so
  // this handle then reads as ended.
  const RoutineHandle handle{slot, slots_[slot].generation};
  resume(slot);
  return handle;
}

void Routines::resume(std::uint32_t slot) {
  Routine::Handle coroutine = slots_[slot].coroutine;
  slots_[slot].resuming = true;
  coroutine.resume();
  // The routine may have started others, which can move the table: index it afresh.
  Slot& s = slots_[slot];
  s.resuming = false;
  if (s.stopRequested) {
    destroyFrame(slot);
    return;
  }
  if (coroutine.done()) {
    ++s.generation;
    destroyFrame(slot);
    return;
  }
  const Routine::promise_type& promise = coroutine.promise();
  const double seconds = promise.seconds > 0.0f ? promise.seconds : 0.0;
  s.wait = promise.wait;
  // A wait begun during step 8, or between steps 8 and 9, records 8, so step 9 is the first that
  // can resume it.
  s.waitBeganInStep = stepCount_;
  switch (promise.wait) {
    case RoutineWait::NextFrame:
      s.deadline = 0.0;
      break;
    case RoutineWait::GameTime:
      // At game time 2.0 a wait of 0.5 gives 2.5, and the first step at or past 2.5 resumes the
      // routine.
      s.deadline = clock_.timePrecise() + seconds;
      break;
    case RoutineWait::RealTime:
      s.deadline = clock_.realTimePrecise() + seconds;
      break;
  }
}

void Routines::destroyFrame(std::uint32_t slot) {
  Slot& s = slots_[slot];
  Routine::Handle coroutine = s.coroutine;
  s.coroutine = {};
  s.stopRequested = false;
  // Last: the frame's destructors may call back into this runner.
  coroutine.destroy();
}

void Routines::stop(RoutineHandle handle) {
  if (!isRunning(handle)) return;
  Slot& s = slots_[handle.slot];
  // Raised here because the stopRequested path in resume leaves the generation alone; each ending
  // thus counts once.
  ++s.generation;
  if (s.resuming) {
    s.stopRequested = true;
  } else {
    destroyFrame(handle.slot);
  }
}

void Routines::stopAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    stop({i, slots_[i].generation});
  }
}

bool Routines::isRunning(RoutineHandle handle) const {
  if (handle.slot >= slots_.size()) return false;
  const Slot& s = slots_[handle.slot];
  return s.coroutine && !s.stopRequested && s.generation == handle.generation;
}

std::size_t Routines::runningCount() const {
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [](const Slot& s) { return s.coroutine && !s.stopRequested; }));
}

void Routines::step() {
  if (stepping_) return;
  stepping_ = true;
  ++stepCount_;
  const double gameTime = clock_.timePrecise();
  const double realTime = clock_.realTimePrecise();
  // Routines started during this pass are appended or take freed slots; the step count
  // they record keeps them from being resumed again before the next step.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    // Resuming a coroutine that is not suspended is undefined behaviour, so one still on the call
    // stack is passed over.
    if (!s.coroutine || s.resuming || s.stopRequested || s.waitBeganInStep >= stepCount_) {
      continue;
    }
    bool ready = false;
    switch (s.wait) {
      case RoutineWait::NextFrame:
        ready = true;
        break;
      case RoutineWait::GameTime:
        ready = gameTime >= s.deadline;
        break;
      case RoutineWait::RealTime:
        ready = realTime >= s.deadline;
        break;
    }
    // The reference s must not be used after this call, which can move the table.
    if (ready) resume(i);
  }
  stepping_ = false;
}

}  // namespace engine
