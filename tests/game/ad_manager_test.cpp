// The ad manager's pacing on a fake clock: one ad for requests in quick succession, the
// drawn pause, equal bounds, a second manager, ads turned off, and the controller's
// ShowInt with and without a manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "game/shell/ad_manager.h"
#include "game/shell/ad_provider.h"
#include "game_test_context.h"

namespace {

// Checks when the ad manager passes requests on to its provider, using a provider that only counts
// calls and an engine stepped by hand in frames of 1/60 second. Each test sets the pause bounds or
// the enabled flag, issues requests, steps the engine to let a pause pass, and reads the counters.
// Time moves only through those steps, so the tests never really wait.
constexpr float kFrame = 1.0f / 60.0f;

struct CountingProvider final : game::AdProvider {
  int initialised = 0;
  int banners = 0;
  int bannersHidden = 0;
  int interstitials = 0;
  void initialise() override { ++initialised; }
  void showBanner() override { ++banners; }
  void hideBanner() override { ++bannersHidden; }
  void showInterstitial() override { ++interstitials; }
};

// Whole frames are stepped until the sum reaches the requested time, so the run can overshoot by
// about a frame; callers leave a margin for that.
void runFor(engine::Engine& e, float seconds) {
  for (float t = 0.0f; t < seconds; t += kFrame) e.step(kFrame);
}

TEST(AdManager, RequestsInQuickSuccessionShowOneAdAndLaterOnesWaitForThePause) {
  engine::Engine e{engine::EngineSettings{}};
  CountingProvider provider;
  game::AdManager ads(e, provider, 5);
  ads.MinimumToShowInt = 3;
  ads.MaxmumToShowInt = 6;
  EXPECT_EQ(provider.initialised, 1);
  EXPECT_TRUE(ads.CanShow());
  ads.ShowInt();
  ads.ShowInt();
  EXPECT_EQ(provider.interstitials, 1);
  // The lower bound is included and the upper one is not: 3 and 6 give 3, 4 or 5 seconds.
  const int pause = ads.runDumbTime;
  EXPECT_GE(pause, 3);
  EXPECT_LT(pause, 6);
  EXPECT_FALSE(ads.CanShow());
  // The pause runs on real time: it passes while the game is paused too.
  e.clock().setTimeScale(0.0f);
  // Stops half a second early: with a pause of 5, 4.5 seconds have passed and the request must
  // still be refused.
  runFor(e, float(pause) - 0.5f);
  ads.ShowInt();
  EXPECT_EQ(provider.interstitials, 1);
  runFor(e, 6.0f);
  EXPECT_TRUE(ads.CanShow());
  ads.ShowInt();
  EXPECT_EQ(provider.interstitials, 2);
}

TEST(AdManager, EqualBoundsGiveThatPause) {
  engine::Engine e{engine::EngineSettings{}};
  CountingProvider provider;
  game::AdManager ads(e, provider, 1);
  struct Case {
    int low, high, pause;
  };
  // A pause of -1 marks the crossed bounds, where a range is checked instead of one exact value.
  for (const Case c : {Case{4, 4, 4}, Case{0, 0, 0}, Case{9, 7, -1}}) {
    ads.MinimumToShowInt = c.low;
    ads.MaxmumToShowInt = c.high;
    // Outlasts the previous case's pause, at most 4 seconds; otherwise this request would be
    // dropped and the final count would fall short of 3.
    runFor(e, 10.0f);
    ads.ShowInt();
    if (c.pause >= 0) {
      EXPECT_EQ(ads.runDumbTime, c.pause) << c.low << ".." << c.high;
    } else {
      // Crossed bounds are read the other way round, never an empty range.
      EXPECT_GE(ads.runDumbTime, 7);
      EXPECT_LT(ads.runDumbTime, 9);
    }
  }
  EXPECT_EQ(provider.interstitials, 3);
}

TEST(AdManager, ASecondManagerRemovesItselfAndAdsOffDoNothing) {
  engine::Engine e{engine::EngineSettings{}};
  CountingProvider first, second;
  game::AdManager ads(e, first, 1);
  {
    // The inner scope destroys the second manager while the first lives on, which must leave the
    // instance pointer on the first.
    game::AdManager again(e, second, 1);
    EXPECT_TRUE(again.removed());
    EXPECT_EQ(game::AdManager::instance, &ads);
    again.ShowInt();
    again.ShowBanner();
    EXPECT_EQ(second.initialised + second.interstitials + second.banners, 0);
  }
  EXPECT_EQ(game::AdManager::instance, &ads);
  ads.enabled = false;
  ads.ShowInt();
  ads.ShowBanner();
  EXPECT_EQ(first.interstitials + first.banners, 0);
  ads.enabled = true;
  // Repeated show and hide calls must reach the provider once each.
  ads.ShowBanner();
  ads.ShowBanner();
  ads.HideBanner();
  ads.HideBanner();
  EXPECT_EQ(first.banners, 1);
  EXPECT_EQ(first.bannersHidden, 1);
}

TEST(AdManager, TheControllersShowIntReachesTheManagerAndIsHarmlessWithout) {
  game_test::GameTestContext ctx;
  ctx.settle();
  // The command returns nothing with or without a manager, so only the provider's count below
  // tells the two cases apart.
  EXPECT_EQ(ctx.engine().commands().call("ShowInt", ""), std::nullopt);
  CountingProvider provider;
  game::AdManager ads(ctx.engine(), provider, 1);
  EXPECT_EQ(ctx.engine().commands().call("ShowInt", ""), std::nullopt);
  EXPECT_EQ(provider.interstitials, 1);
}

}  // namespace
