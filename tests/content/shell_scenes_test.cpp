// The splash, the loading screen and the house ads, on a fake clock: the game scene shows
// no earlier than the splash's animation allows however fast it loads, a slow load keeps
// the opaque cover, a failed load says why and can be quit, the loading screen's bar and
// its zero duration, the rating link, and the card that holds the game still.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/shell/house_ads.h"
#include "content/shell/shell_scenes.h"
#include "engine/app/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/loading1.h"
#include "game/shell/splash_manager.h"
#include "game/game_test_context.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A stand-in for the game scene: `steps` build steps, one object each, the last one failing
// when asked to.
engine::SceneRecipe standIn(int steps, bool fail = false) {
  return [steps, fail] {
    std::vector<engine::SceneStep> list;
    for (int k = 0; k < steps; ++k) {
      list.push_back([k, steps, fail](engine::Engine& e) -> std::string {
        if (fail && k == steps - 1) return "the board's wood would not paint";
        e.scene().createObject("GameObject" + std::to_string(k));
        return {};
      });
    }
    return list;
  };
}

struct Shell {
  engine::Engine engine{engine::EngineSettings{}};
  explicit Shell(engine::SceneRecipe game) {
    content::addShellScenes(engine);
    engine.addScene(content::kGameScene, std::move(game));
  }
  // Frames until the game scene is active; -1 when it never is within the limit.
  int framesUntilGame(int limit) {
    for (int f = 0; f < limit; ++f) {
      if (engine.activeSceneName() == content::kGameScene) return f;
      engine.step(kFrame);
    }
    return -1;
  }
};

TEST(Splash, AFastLoadStillWaitsForTheWholeAnimation) {
  Shell shell(standIn(1));
  ASSERT_EQ(shell.engine.loadScene(content::kSplashScene), "");
  EXPECT_EQ(shell.engine.application().askedFrameRate(), 0);
  shell.engine.step(kFrame);
  EXPECT_EQ(shell.engine.application().askedFrameRate(), 60);
  EXPECT_FALSE(shell.engine.application().verticalSync());
  const int frames = shell.framesUntilGame(1200);
  // 2 frames before the animation, 5 s of fill, 0.9 s to opaque, 0.1 s wait, and the
  // frame that activates.
  EXPECT_GE(frames, int(6.0f / kFrame));
  EXPECT_LE(frames, int(6.0f / kFrame) + 6);
}

TEST(Splash, ASlowLoadKeepsTheOpaqueCoverUntilTheSceneIsReady) {
  // One step a frame: 600 steps take ten seconds.
  Shell shell(standIn(600));
  ASSERT_EQ(shell.engine.loadScene(content::kSplashScene), "");
  std::vector<float> coverAfterSixSeconds;
  int frames = 0;
  for (; frames < 1200 && shell.engine.activeSceneName() != content::kGameScene; ++frames) {
    shell.engine.step(kFrame);
    if (frames > 6.05f / kFrame && game::SplashManager::instance != nullptr) {
      coverAfterSixSeconds.push_back(game::SplashManager::instance->fadeAlpha());
    }
  }
  EXPECT_GE(frames, 600);
  EXPECT_LE(frames, 606);
  ASSERT_FALSE(coverAfterSixSeconds.empty());
  for (const float alpha : coverAfterSixSeconds) EXPECT_FLOAT_EQ(alpha, 1.0f);
  EXPECT_NE(shell.engine.scene().find("GameObject599"), nullptr);
}

TEST(Splash, AFailedLoadSaysWhyAndOffersAWayOut) {
  Shell shell(standIn(3, true));
  ASSERT_EQ(shell.engine.loadScene(content::kSplashScene), "");
  EXPECT_EQ(shell.framesUntilGame(900), -1);
  engine::GameObject* panel = shell.engine.scene().find("Canvas/LoadFailed");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  const auto* text = shell.engine.scene().get("Canvas/LoadFailed/Text").getComponent<engine::Text>();
  EXPECT_EQ(text->text(), "cannot load GameScene: the board's wood would not paint");
  // Nothing covers the message.
  EXPECT_FLOAT_EQ(game::SplashManager::instance->fadeAlpha(), 0.0f);
  engine::GameObject& quit = shell.engine.scene().get("Canvas/LoadFailed/QuitBtn");
  ASSERT_TRUE(shell.engine.eventSystem()->click(quit));
  EXPECT_TRUE(shell.engine.application().quitRequested());
}

TEST(Loading, TheBarFillsOverTheDurationThenTheSceneActivatesAfterTheDelay) {
  struct Case {
    float duration;
    bool bar;  // false: the bar is skipped
  };
  for (const Case c : {Case{1.5f, true}, Case{0.0f, false}}) {
    Shell shell(standIn(1));
    ASSERT_EQ(shell.engine.loadScene(content::kLoadingScene), "");
    game::Loading1* loading = game::Loading1::instance;
    ASSERT_NE(loading, nullptr);
    loading->duration = c.duration;
    const float delayStart = loading->delayStart;
    const float delay = loading->delay;
    std::vector<std::string> texts;
    int frames = 0;
    for (; frames < 600 && shell.engine.activeSceneName() != content::kGameScene; ++frames) {
      shell.engine.step(kFrame);
      if (game::Loading1::instance != nullptr) texts.push_back(game::Loading1::instance->loadingText());
    }
    const float seconds = float(frames) * kFrame;
    EXPECT_NEAR(seconds, delayStart + c.duration + delay, 0.1f) << c.duration;
    if (c.bar) {
      // Whole percentages that only grow, through the middle to 100%.
      int last = -1;
      bool middle = false;
      for (const std::string& text : texts) {
        ASSERT_TRUE(text.ends_with('%')) << text;
        const int percent = std::stoi(text);
        EXPECT_GE(percent, last);
        last = percent;
        middle = middle || (percent >= 48 && percent <= 52);
      }
      EXPECT_TRUE(middle);
      EXPECT_EQ(last, 100);
    } else {
      // The bar never moved: the text stayed as the scene made it.
      for (const std::string& text : texts) EXPECT_EQ(text, "0%");
    }
  }
}

TEST(Loading, RatingOpensTheStoresDetailsPageAndHeadlessOnlyLogsIt) {
  engine::EngineSettings settings;
  settings.identity = {"org.example.board game", "https://store.example/"};
  engine::Engine e(settings);
  content::addShellScenes(e);
  ASSERT_EQ(e.loadScene(content::kLoadingScene), "");
  const std::string log = (std::filesystem::temp_directory_path() /
                           ("carrom-rate-" + std::to_string(::getpid()) + ".jsonl"))
                              .string();
  ASSERT_TRUE(e.eventLog().open(log));
  e.step(kFrame);
  engine::GameObject& rate = e.scene().get("Canvas/RateBtn");
  ASSERT_TRUE(e.eventSystem()->click(rate));
  const std::string url = "https://store.example/store/apps/details?id=org.example.board%20game";
  EXPECT_EQ(e.application().lastUrl(), url);
  ASSERT_TRUE(e.eventLog().flush());
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "{\"type\":\"openUrl\",\"frame\":1,\"url\":\"" + url + "\"}");
  std::filesystem::remove(log);
}

TEST(HouseAds, TheCardHoldsTheGameStillUntilClosedAndTheBannerTakesNoTouches) {
  game_test::GameTestContext ctx;
  ctx.settle();
  engine::Engine& e = ctx.engine();
  content::buildHouseAds(e, e.canvas()->gameObject());
  content::HouseAdProvider provider(e, true);
  provider.showBanner();
  engine::GameObject* banner = ctx.find(content::kHouseBannerPath);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeInHierarchy());
  EXPECT_FALSE(banner->getComponent<engine::Image>()->raycastTarget);
  provider.showInterstitial();
  engine::GameObject* card = ctx.find(content::kHouseCardPath);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeInHierarchy());
  // Whatever the game asks meanwhile, the card keeps time still.
  e.clock().setTimeScale(1.0f);
  ctx.frame();
  ctx.frame();
  EXPECT_FLOAT_EQ(e.clock().timeScale(), 0.0f);
  const float gameTime = e.clock().time();
  ctx.frame();
  EXPECT_FLOAT_EQ(e.clock().time(), gameTime);
  ASSERT_TRUE(e.eventSystem()->click(*ctx.find(std::string(content::kHouseCardPath) + "/BG/CloseBtn")));
  EXPECT_FALSE(card->activeInHierarchy());
  EXPECT_FLOAT_EQ(e.clock().timeScale(), 1.0f);
  provider.hideBanner();
  EXPECT_FALSE(banner->activeInHierarchy());
}

}  // namespace
