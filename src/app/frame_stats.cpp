/*
 * Folds each frame's timings into running maxima and over-budget counts, so memory use stays
 * constant however long the run, and formats them as one line on request.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace app {

void FrameStats::add(double stepSeconds, double frameSeconds, double budgetSeconds) {
  // Strictly greater, so on a tie the earliest frame keeps the record.
  if (stepSeconds > longestStep_) {
    longestStep_ = stepSeconds;
    // Read before the increment below, so the first frame is 0.
    longestStepFrame_ = frames_;
  }
  ++frames_;
  longestFrame_ = std::max(longestFrame_, frameSeconds);
  budget_ = budgetSeconds;
  if (stepSeconds > budgetSeconds) ++stepsOver_;
  if (frameSeconds > budgetSeconds) ++framesOver_;
}

std::string FrameStats::summary() const {
  char text[256];
  std::snprintf(text, sizeof text,
                "frames %lld, longest step %.1f ms (frame %lld), %lld steps over the %.1f ms "
                "budget, longest frame %.1f ms, %lld frames over it",
                static_cast<long long>(frames_), longestStepMs(),
                static_cast<long long>(longestStepFrame_),
                static_cast<long long>(stepsOver_), budget_ * 1000.0, longestFrameMs(),
                static_cast<long long>(framesOver_));
  return text;
}

}  // namespace app
