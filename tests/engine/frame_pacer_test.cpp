// The windowed loop's pacing: frames fill their slot of 1 / rate seconds by sleeping, an
// overrun is made up without drift, a stall restarts the schedule, and the target rate is
// the one asked for, else the display's, else 60.

#include "engine/app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/application.h"

namespace engine {
namespace {

class FakePacerClock final : public PacerClock {
 public:
  double now() override { return time; }
  void sleepUntil(double seconds) override {
    sleeps.push_back(seconds - time);
    if (seconds > time) time = seconds;
  }
  double time = 100.0;
  std::vector<double> sleeps;
};

constexpr double kTolerance = 1e-9;

TEST(FramePacer, AFrameThatTakesLessThanItsSlotSleepsTheRestOfIt) {
  FakePacerClock clock;
  FramePacer pacer(clock);
  pacer.setTargetFrameRate(60);
  pacer.endFrame();  // the schedule starts here
  EXPECT_TRUE(clock.sleeps.empty());
  for (int frame = 0; frame < 5; ++frame) {
    const double start = clock.time;
    clock.time += 0.004;  // the frame's work
    pacer.endFrame();
    EXPECT_NEAR(pacer.lastSleep(), 1.0 / 60.0 - 0.004, kTolerance);
    EXPECT_NEAR(clock.time - start, 1.0 / 60.0, kTolerance);
  }
}

TEST(FramePacer, AnOverrunIsMadeUpByTheNextFramesWithoutDrift) {
  FakePacerClock clock;
  FramePacer pacer(clock);
  pacer.setTargetFrameRate(50);  // 20 ms slots
  pacer.endFrame();
  const double origin = clock.time;
  clock.time += 0.030;  // 10 ms over
  pacer.endFrame();
  EXPECT_EQ(pacer.lastSleep(), 0.0);
  clock.time += 0.002;
  pacer.endFrame();  // its slot ends 40 ms after the origin
  EXPECT_NEAR(pacer.lastSleep(), 0.008, kTolerance);
  EXPECT_NEAR(clock.time - origin, 0.040, kTolerance);
}

TEST(FramePacer, AStallRestartsTheScheduleInsteadOfRushingFrames) {
  FakePacerClock clock;
  FramePacer pacer(clock);
  pacer.setTargetFrameRate(60);
  pacer.endFrame();
  clock.time += 2.0;  // a debugger pause, a machine waking up
  pacer.endFrame();
  EXPECT_EQ(pacer.lastSleep(), 0.0);
  clock.time += 0.001;
  pacer.endFrame();
  EXPECT_NEAR(pacer.lastSleep(), 1.0 / 60.0 - 0.001, kTolerance);
}

TEST(FramePacer, ARateOfZeroIsNotPaced) {
  FakePacerClock clock;
  FramePacer pacer(clock);
  pacer.setTargetFrameRate(0);
  for (int frame = 0; frame < 4; ++frame) {
    clock.time += 0.001;
    pacer.endFrame();
  }
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FramePacer, AChangedRateTakesEffectAtTheNextFrame) {
  FakePacerClock clock;
  FramePacer pacer(clock);
  pacer.setTargetFrameRate(60);
  pacer.endFrame();
  pacer.setTargetFrameRate(30);
  pacer.endFrame();
  EXPECT_NEAR(pacer.lastSleep(), 1.0 / 30.0, kTolerance);
}

TEST(ApplicationFrameRate, TheRateAskedForElseTheDisplaysElseSixty) {
  struct Case {
    const char* what;
    int display;
    int asked;
    int expected;
  };
  const Case cases[] = {
      {"nothing known", 0, 0, 60},
      {"a 144 Hz display", 144, 0, 144},
      {"asked for 60 on a 144 Hz display", 144, 60, 60},
      {"asked for 30, display unknown", 0, 30, 30},
      {"a negative ask means the display's rate", 75, -5, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Application app(false);
    app.setDisplayRefreshRate(c.display);
    app.setTargetFrameRate(c.asked);
    EXPECT_EQ(app.targetFrameRate(), c.expected);
  }
}

}  // namespace
}  // namespace engine
