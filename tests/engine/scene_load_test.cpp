// Scenes that replace each other: a recipe's steps run one per frame in a background load,
// the built scene waits for leave to activate, and a failing step is reported, never
// activated.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"

namespace {

// A load advances by calls of step(), not by time. The length matters only for the timer test,
// where 60 frames make about 1 s.
constexpr float kFrame = 1.0f / 60.0f;

// Everything is captured by value because the recipe and its steps run long after this call
// returns. The default failAt of -1 matches no k, so no step fails.
engine::SceneRecipe stepsMaking(std::string marker, int steps, int failAt = -1) {
  return [marker, steps, failAt] {
    std::vector<engine::SceneStep> list;
    for (int k = 0; k < steps; ++k) {
      list.push_back([marker, k, failAt](engine::Engine& e) -> std::string {
        // A non-empty text reports failure and an empty one success.
        if (k == failAt) return "step " + std::to_string(k) + " broke";
        // During a background load, scene() inside a step is the scene being built, while outside
        // the steps it is still the running one.
        e.scene().createObject(marker + std::to_string(k));
        return {};
      });
    }
    return list;
  };
}

TEST(SceneLoad, ProgressIsTheShareOfStepsDoneAndActivationWaits) {
  engine::Engine e{engine::EngineSettings{}};
  e.addScene("Next", stepsMaking("part", 4));
  e.scene().createObject("old");
  auto load = e.loadSceneAsync("Next");
  ASSERT_NE(load, nullptr);
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);
  std::vector<float> seen;
  for (int f = 0; f < 6; ++f) {
    e.step(kFrame);
    seen.push_back(load->progress());
  }
  // Building counts for 0.9 of the progress: one step of four gives 0.9 * 1/4 = 0.225. It then
  // stays at 0.9 until activation.
  const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
  for (size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], expected[k], 1e-6f) << k;
  // Built but held back: the old scene is still the one that runs.
  EXPECT_NE(e.scene().find("old"), nullptr);
  EXPECT_EQ(e.scene().find("part0"), nullptr);
  ASSERT_NE(e.loadingScene(), nullptr);
  EXPECT_NE(e.loadingScene()->find("part3"), nullptr);
  load->allowSceneActivation = true;
  // Permission alone swaps nothing; the next step does it, and the old scene's objects go with it.
  e.step(kFrame);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(e.activeSceneName(), "Next");
  EXPECT_EQ(e.scene().find("old"), nullptr);
  EXPECT_NE(e.scene().find("part3"), nullptr);
  EXPECT_EQ(e.loadingScene(), nullptr);
}

TEST(SceneLoad, AFailingStepIsReportedAndNeverActivated) {
  engine::Engine e{engine::EngineSettings{}};
  e.addScene("Broken", stepsMaking("part", 3, 1));
  auto load = e.loadSceneAsync("Broken");
  // Allowed from the outset, so only the failure can keep the scene from being activated.
  load->allowSceneActivation = true;
  for (int f = 0; f < 5; ++f) e.step(kFrame);
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(load->error(), "cannot load Broken: step 1 broke");
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(e.activeSceneName(), "");
  // The direct load returns the same text that the background load keeps in error().
  EXPECT_EQ(e.loadScene("Broken"), "cannot load Broken: step 1 broke");
  EXPECT_EQ(e.loadScene("Missing"), "there is no scene \"Missing\"");
  EXPECT_EQ(e.loadSceneAsync("Missing"), nullptr);
}

TEST(SceneLoad, ReplacingTheSceneDropsItsTimersAndKeepsWhatItOwnedUntilThen) {
  engine::Engine e{engine::EngineSettings{}};
  auto owned = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owned;
  e.addScene("First", [owned] {
    return std::vector<engine::SceneStep>{[owned](engine::Engine& en) {
      // From here the scene shares ownership, besides the test's own pointer and the copies
      // captured in the recipe.
      en.keepWithScene(owned);
      en.scheduler().registerMethod("late", [] { FAIL() << "a replaced scene's timer ran"; });
      en.scheduler().invoke("late", 0.5f);
      return std::string();
    }};
  });
  e.addScene("Second", stepsMaking("b", 1));
  ASSERT_EQ(e.loadScene("First"), "");
  owned.reset();
  // Overwriting the recipe drops its captured copies. With the test's pointer reset too, the
  // running scene is the last owner, which makes the weak pointer a probe of its lifetime.
  e.addScene("First", {});
  EXPECT_FALSE(watch.expired());
  ASSERT_EQ(e.loadScene("Second"), "");
  EXPECT_TRUE(watch.expired());
  // Runs about 1 s, well past the 0.5 s at which the old timer would have failed the test.
  for (int f = 0; f < 60; ++f) e.step(kFrame);
  EXPECT_EQ(e.activeSceneName(), "Second");
}

}  // namespace
