// The quality ladder: pinned settings stay where they are put, AUTO starts a software
// rasteriser low, steps down while frames overrun and back up while there is room, and
// waits longer before trying again a level that did not hold.

#include "engine/render/render_quality.h"

#include <gtest/gtest.h>

#include "engine/render/window.h"

namespace engine {
namespace {

constexpr double kBudget = 1.0 / 60.0;
using G = QualityGovernor;

// Feeds frames of the given cost until the level changes or `frames` have been drawn;
// returns how many were drawn.
int feed(QualityGovernor& governor, double seconds, int frames) {
  for (int i = 1; i <= frames; ++i) {
    if (governor.frameDrawn(seconds, kBudget)) return i;
  }
  return frames;
}

TEST(QualitySetting, ParsesTheThreeNamesInAnyCase) {
  EXPECT_EQ(parseQualitySetting("auto"), QualitySetting::Auto);
  EXPECT_EQ(parseQualitySetting("LOW"), QualitySetting::Low);
  EXPECT_EQ(parseQualitySetting("High"), QualitySetting::High);
  EXPECT_FALSE(parseQualitySetting("medium").has_value());
  EXPECT_FALSE(parseQualitySetting("").has_value());
  EXPECT_EQ(qualitySettingName(QualitySetting::Low), "low");
}

TEST(QualitySetting, SoftwareRasterisersAreKnownByName) {
  EXPECT_TRUE(isSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(isSoftwareRasteriser("4.5 (Core Profile) Mesa 22.3.6 on softpipe"));
  EXPECT_TRUE(isSoftwareRasteriser("Google SwiftShader"));
  EXPECT_FALSE(isSoftwareRasteriser("AMD Radeon RX 6600 (navi23, LLVM 15.0.6)"));
  EXPECT_FALSE(isSoftwareRasteriser(""));
}

TEST(QualityGovernor, TheHighestLevelIsThePictureAsDesigned) {
  const QualityLevel& high = G::kLevels[G::kHighest];
  EXPECT_EQ(high.msaaSamples, 4);
  EXPECT_EQ(high.resolutionScale, 1.0f);
  EXPECT_FALSE(high.cheapShading);
  const QualityLevel& low = G::kLevels[G::kLowest];
  EXPECT_EQ(low.msaaSamples, 0);
  EXPECT_LT(low.resolutionScale, 1.0f);
  EXPECT_TRUE(low.cheapShading);
}

TEST(QualityGovernor, StartsWhereTheSettingAndTheRasteriserSay) {
  struct Case {
    QualitySetting setting;
    bool software;
    int level;
  };
  const Case cases[] = {
      {QualitySetting::Auto, false, G::kHighest},
      {QualitySetting::Auto, true, G::kLowest},
      {QualitySetting::Low, false, G::kLowest},
      {QualitySetting::High, true, G::kHighest},
  };
  for (const Case& c : cases) {
    const QualityGovernor governor(c.setting, c.software);
    EXPECT_EQ(governor.level(), c.level) << qualitySettingName(c.setting) << " " << c.software;
  }
}

TEST(QualityGovernor, APinnedSettingNeverMoves) {
  QualityGovernor high(QualitySetting::High, false);
  QualityGovernor low(QualitySetting::Low, false);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_FALSE(high.frameDrawn(10 * kBudget, kBudget));
    EXPECT_FALSE(low.frameDrawn(0.0, kBudget));
  }
  EXPECT_EQ(high.level(), G::kHighest);
  EXPECT_EQ(low.level(), G::kLowest);
}

TEST(QualityGovernor, OverrunningFramesStepDownToTheLowestAndNoFurther) {
  QualityGovernor governor(QualitySetting::Auto, false);
  for (int step = 1; step <= G::kLowest; ++step) {
    EXPECT_EQ(feed(governor, 2 * kBudget, 100), G::kOverrunFrames);
    EXPECT_EQ(governor.level(), step);
  }
  EXPECT_EQ(feed(governor, 2 * kBudget, 100), 100);
  EXPECT_EQ(governor.level(), G::kLowest);
}

TEST(QualityGovernor, FramesWithinTheBudgetButWithoutRoomStayPut) {
  QualityGovernor governor(QualitySetting::Auto, true);
  EXPECT_EQ(feed(governor, 0.8 * kBudget, 5000), 5000);
  EXPECT_EQ(governor.level(), G::kLowest);
}

TEST(QualityGovernor, RoomStepsUpAndALevelThatDoesNotHoldIsTriedLater) {
  QualityGovernor governor(QualitySetting::Auto, false);
  while (governor.level() < G::kLowest) (void)feed(governor, 2 * kBudget, 100);
  EXPECT_EQ(feed(governor, 0.2 * kBudget, 1000), G::kRoomFrames);
  EXPECT_EQ(governor.level(), G::kLowest - 1);
  // The level up overruns: back down, and the next try waits twice as long.
  EXPECT_EQ(feed(governor, 1.5 * kBudget, 100), G::kOverrunFrames);
  EXPECT_EQ(governor.level(), G::kLowest);
  EXPECT_EQ(feed(governor, 0.2 * kBudget, 1000), 2 * G::kRoomFrames);
  EXPECT_EQ(governor.level(), G::kLowest - 1);
  // This time it holds: the wait before the next step up is back to the first one.
  EXPECT_EQ(feed(governor, 0.3 * kBudget, 1000), G::kRoomFrames);
  EXPECT_EQ(governor.level(), G::kLowest - 2);
  // With room all along, a GPU climbs back to the picture as designed.
  for (int i = 0; i < 20; ++i) (void)feed(governor, 0.1 * kBudget, 1000);
  EXPECT_EQ(governor.level(), G::kHighest);
}

TEST(QualityGovernor, ASoftwareRasteriserClimbsNoHigherThanTheCheapShading) {
  QualityGovernor governor(QualitySetting::Auto, true);
  EXPECT_EQ(governor.ceiling(), G::kSoftwareHighest);
  for (int i = 0; i < 20; ++i) (void)feed(governor, 0.01 * kBudget, 1000);
  EXPECT_EQ(governor.level(), G::kSoftwareHighest);
  EXPECT_TRUE(governor.quality().cheapShading);
  // Overruns still step it down, and a pinned HIGH is the user's to choose.
  EXPECT_LE(feed(governor, 2 * kBudget, 100), 2 * G::kOverrunFrames);
  EXPECT_EQ(governor.level(), G::kSoftwareHighest + 1);
  EXPECT_EQ(QualityGovernor(QualitySetting::High, true).level(), G::kHighest);
  EXPECT_EQ(QualityGovernor(QualitySetting::Auto, false).ceiling(), G::kHighest);
}

TEST(SoftwareRasteriser, GetsAtMostFourThreadsUnlessTheUserChose) {
  struct Case {
    unsigned cores;
    const char* current;
    int threads;  // 0: leave the driver's choice alone
  };
  const Case cases[] = {
      {15, nullptr, 4}, {5, nullptr, 4}, {4, nullptr, 0}, {2, nullptr, 0},
      {0, nullptr, 0},  {15, "8", 0},    {15, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(softwareRasteriserThreads(c.cores, c.current), c.threads)
        << c.cores << " cores, LP_NUM_THREADS " << (c.current ? c.current : "unset");
  }
}

TEST(QualityGovernor, ABrokenBudgetChangesNothing) {
  QualityGovernor governor(QualitySetting::Auto, false);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(governor.frameDrawn(1.0, 0.0));
  EXPECT_EQ(governor.level(), G::kHighest);
}

}  // namespace
}  // namespace engine
