/*
 * Holds a loop to a frame rate by moving one deadline forward a slot per frame and sleeping until
 * it.
 */
#include "engine/app/frame_pacer.h"

#include <chrono>
#include <thread>

namespace engine {

double SteadyPacerClock::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyPacerClock::sleepUntil(double seconds) {
  const auto until = std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(seconds)));
  std::this_thread::sleep_until(until);
}

void FramePacer::endFrame() {
  lastSleep_ = 0.0;
  const double now = clock_.now();
  if (framesPerSecond_ <= 0) {
    // Forgets the schedule, so pacing that is switched on again does not start from an old
    // deadline.
    deadline_ = -1.0;
    return;
  }
  if (deadline_ < 0.0 || now - deadline_ > kMaxLag) {
    // The first frame, or one after a stall: the next slot starts now.
    deadline_ = now;
    return;
  }
  // Counts from the old deadline, not from now: at 50 frames a second, deadline 2.00 and now 2.005
  // give 2.02, a sleep of 0.015.
  deadline_ += 1.0 / double(framesPerSecond_);
  if (deadline_ <= now) return;
  clock_.sleepUntil(deadline_);
  lastSleep_ = deadline_ - now;
}

}  // namespace engine
