#pragma once
// What a windowed run's frames cost, told at exit with --frame-stats: how long the game's
// own step took (everything but drawing) and the whole frame's work (step and drawing, not
// the pacer's sleep), against the frame budget. A step that runs long means the game made
// the player wait; a long frame with a short step is the drawing's cost.

#include <cstdint>
#include <string>

namespace app {

class FrameStats {
 public:
  // One frame: its step and its whole work in seconds, and the budget it had.
  void add(double stepSeconds, double frameSeconds, double budgetSeconds);

  [[nodiscard]] std::int64_t frames() const { return frames_; }
  [[nodiscard]] double longestStepMs() const { return longestStep_ * 1000.0; }
  // The frame (from 0) the longest step was taken in.
  [[nodiscard]] std::int64_t longestStepFrame() const { return longestStepFrame_; }
  [[nodiscard]] double longestFrameMs() const { return longestFrame_ * 1000.0; }
  [[nodiscard]] std::int64_t stepsOverBudget() const { return stepsOver_; }
  [[nodiscard]] std::int64_t framesOverBudget() const { return framesOver_; }

  // "frames 1200, longest step 3.1 ms (frame 17), 0 steps over the 16.7 ms budget, ..."
  [[nodiscard]] std::string summary() const;

 private:
  std::int64_t frames_ = 0;
  double longestStep_ = 0.0;
  std::int64_t longestStepFrame_ = 0;
  double longestFrame_ = 0.0;
  double budget_ = 0.0;
  std::int64_t stepsOver_ = 0;
  std::int64_t framesOver_ = 0;
};

}  // namespace app
