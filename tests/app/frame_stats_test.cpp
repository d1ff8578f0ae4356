/*
 * Feeds step and frame times in seconds to FrameStats and checks its counts, its maxima in
 * milliseconds and its summary text.
 */
#include "app/frame_stats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, CountsStepsAndFramesOverTheBudgetApart) {
  app::FrameStats stats;
  constexpr double kBudget = 1.0 / 60.0;
  struct Frame {
    double step;
    double frame;
  };
  // A short step drawn slowly, a long step, and one exactly at the budget (not over it).
  const Frame frames[] = {{0.002, 0.030}, {0.020, 0.025}, {kBudget, kBudget}, {0.001, 0.004}};
  for (const Frame& f : frames) stats.add(f.step, f.frame, kBudget);
  EXPECT_EQ(stats.frames(), 4);
  EXPECT_EQ(stats.stepsOverBudget(), 1);
  // The 30 ms and 25 ms frames count; the one equal to the budget does not.
  EXPECT_EQ(stats.framesOverBudget(), 2);
  EXPECT_DOUBLE_EQ(stats.longestStepMs(), 20.0);
  // Frames are numbered from 0, so the 20 ms step, added second, is frame 1.
  EXPECT_EQ(stats.longestStepFrame(), 1);
  EXPECT_DOUBLE_EQ(stats.longestFrameMs(), 30.0);
  EXPECT_EQ(stats.summary(),
            "frames 4, longest step 20.0 ms (frame 1), 1 steps over the 16.7 ms budget, "
            "longest frame 30.0 ms, 2 frames over it");
}

TEST(FrameStats, NoFramesSaysSo) {
  // With nothing added, the budget prints as 0.0 too.
  EXPECT_EQ(app::FrameStats().summary(),
            "frames 0, longest step 0.0 ms (frame 0), 0 steps over the 0.0 ms budget, longest "
            "frame 0.0 ms, 0 frames over it");
}

}  // namespace
