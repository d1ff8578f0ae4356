#pragma once
// Paces the windowed loop to a target frame rate. When the buffer swap does not wait for
// the display (no vsync, as on many desktops and software renderers), nothing else would
// hold the loop back: it would draw as many frames as the processor allows. The pacer
// sleeps away what is left of each frame's time instead. Headless runs are not paced.

namespace engine {

// The time the pacer reads and sleeps on: the steady clock in the app, a fake in tests.
class PacerClock {
 public:
  virtual ~PacerClock() = default;
  // Seconds on a monotonic clock.
  [[nodiscard]] virtual double now() = 0;
  // Returns no earlier than `seconds` on the same clock (at once when that has passed).
  virtual void sleepUntil(double seconds) = 0;
};

// The steady clock of the process, sleeping with the operating system's timer.
class SteadyPacerClock final : public PacerClock {
 public:
  [[nodiscard]] double now() override;
  void sleepUntil(double seconds) override;
};

class FramePacer {
 public:
  // A frame that ends this far behind its slot does not make the next frames hurry to
  // catch up: the schedule starts again from now.
  static constexpr double kMaxLag = 0.25;

  explicit FramePacer(PacerClock& clock) : clock_(clock) {}

  // Frames a second to pace to; 0 or less: not paced at all.
  void setTargetFrameRate(int framesPerSecond) { framesPerSecond_ = framesPerSecond; }
  [[nodiscard]] int targetFrameRate() const { return framesPerSecond_; }

  // Called once at the end of every frame: sleeps until the frame's slot of 1 / rate
  // seconds is over (not at all when the frame overran it). Slots follow each other
  // without drift: a frame that overran a little is made up by shorter sleeps after it.
  // The first frame (and the first after a stall of more than kMaxLag) does not sleep;
  // its end starts the schedule.
  void endFrame();

  // Seconds the last endFrame() slept (for benchmarks and tests).
  [[nodiscard]] double lastSleep() const { return lastSleep_; }

 private:
  PacerClock& clock_;
  int framesPerSecond_ = 60;
  double deadline_ = -1.0;  // the end of the current frame's slot; negative before the first
  double lastSleep_ = 0.0;
};

}  // namespace engine
