#pragma once
// The clocks of the game: scaled game time, real time, time since the scene loaded, the
// frame deltas, and the fixed physics step.

#include <cstdint>

namespace engine {

// One Clock drives a running game. The app loop calls beginFrame() once at the top of each
// frame, then runs `while (clock.nextFixedStep()) { ...physics step... }`, then the rest
// of the frame. Every reader sees the same values for the whole frame, except inside a
// fixed step (see nextFixedStep).
//
// Game time is scaled: it advances by the real frame delta times timeScale(), so it stops
// while the time scale is 0. Real time always advances by the whole real delta.
//
// A frame never advances game time by more than kMaxFrameGameTime: after a long stall (a
// debugger pause, a device waking up) the game resumes where it stopped instead of
// running many fixed steps to catch up. Real time still counts the stall.
class Clock {
 public:
  // Length of one physics step in game seconds.
  static constexpr float kFixedDeltaTime = 0.02f;
  // The most game time one frame can add, so a frame runs at most
  // ceil(0.25 / 0.02) = 13 fixed steps (12, plus one when earlier frames left a remainder).
  static constexpr float kMaxFrameGameTime = 0.25f;
  // Time scales above this are clamped; it keeps game time finite.
  static constexpr float kMaxTimeScale = 100.0f;

  // Starts a frame that took realDelta seconds of wall time. A negative, NaN or infinite
  // delta counts as 0. Ends any fixed-step sequence of the previous frame.
  void beginFrame(float realDelta);

  // Consumes one fixed step from the accumulator and returns true while it holds one; the
  // accumulator receives each frame's scaled delta. Returns false at time scale 0 (the
  // remainder waits for the game to resume). Call it until it returns false.
  //
  // Between a true return and the next call the clock is "in a fixed step": deltaTime()
  // returns kFixedDeltaTime and time() returns the game time the step advances the world
  // to: the frame's time minus what the accumulator still holds, so consecutive steps are
  // 0.02 apart. That time never runs ahead of the frame's time and lags it by less than one
  // step. Once nextFixedStep() returns false, time() and deltaTime() are the frame's values
  // again.
  [[nodiscard]] bool nextFixedStep();
  [[nodiscard]] bool inFixedStep() const { return inFixedStep_; }

  // Scaled game time in seconds since the clock started (the fixed-step time inside a
  // fixed step).
  [[nodiscard]] float time() const { return static_cast<float>(timePrecise()); }
  [[nodiscard]] double timePrecise() const { return inFixedStep_ ? fixedTime_ : frameTime_; }
  // The scaled delta of this frame (0 at time scale 0), or kFixedDeltaTime in a fixed step.
  [[nodiscard]] float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  // The real delta of this frame, also inside fixed steps.
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Wall seconds since the clock started, including pauses and stalls.
  [[nodiscard]] float realTimeSinceStartup() const { return static_cast<float>(realTime_); }
  [[nodiscard]] double realTimePrecise() const { return realTime_; }
  // Scaled game time since the last markLevelLoaded() (since start when never called).
  [[nodiscard]] float timeSinceLevelLoad() const {
    return static_cast<float>(timePrecise() - levelLoadTime_);
  }
  // Called when a scene has finished loading; timeSinceLevelLoad() counts from now.
  void markLevelLoaded() { levelLoadTime_ = timePrecise(); }

  [[nodiscard]] float timeScale() const { return timeScale_; }
  // Takes effect from the next beginFrame(), except that nextFixedStep() stops at once
  // when the scale becomes 0. Clamped to 0 .. kMaxTimeScale; NaN counts as 0.
  void setTimeScale(float scale);

  [[nodiscard]] float fixedDeltaTime() const { return kFixedDeltaTime; }
  // The number of beginFrame() calls so far: 0 before the first frame, 1 during it.
  [[nodiscard]] std::int64_t frameCount() const { return frameCount_; }

 private:
  double frameTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  double realTime_ = 0.0;
  double levelLoadTime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
