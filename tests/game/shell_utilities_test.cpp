// The shell's small utilities: a delayed action on real time, dropped with its component,
// and the one test of whether a press belongs to the UI.

#include <gtest/gtest.h>

#include "engine/app/engine.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builders.h"
#include "game/shell/clicked_over_ui.h"
#include "game/shell/wait_extantion.h"
#include "game_test_context.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Owner final : engine::Behaviour {};

TEST(WaitExtantion, RunsOnceOnRealTimeEvenWhileTheGameIsStopped) {
  engine::Engine e{engine::EngineSettings{}};
  Owner& owner = e.scene().createObject("owner").addComponent<Owner>();
  int runs = 0;
  float ranAt = 0.0f;
  game::WaitExtantion::Wait(owner, 0.5f, [&] {
    ++runs;
    ranAt = e.clock().realTimeSinceStartup();
  });
  e.clock().setTimeScale(0.0f);
  for (int f = 0; f < 60; ++f) e.step(kFrame);
  EXPECT_EQ(runs, 1);
  EXPECT_NEAR(ranAt, 0.5f, kFrame + 1e-4f);
}

TEST(WaitExtantion, IsDroppedWhenItsComponentGoesAway) {
  engine::Engine e{engine::EngineSettings{}};
  Owner& hidden = e.scene().createObject("hidden").addComponent<Owner>();
  int runs = 0;
  game::WaitExtantion::Wait(hidden, 0.2f, [&] { ++runs; });
  e.step(kFrame);
  hidden.gameObject().setActive(false);
  for (int f = 0; f < 30; ++f) e.step(kFrame);
  EXPECT_EQ(runs, 0);
  // A scene replaced before the wait ends takes the wait with it.
  e.addScene("Other", [] { return std::vector<engine::SceneStep>{}; });
  Owner& replaced = e.scene().createObject("replaced").addComponent<Owner>();
  game::WaitExtantion::Wait(replaced, 0.2f, [&] { ++runs; });
  ASSERT_EQ(e.loadScene("Other"), "");
  for (int f = 0; f < 30; ++f) e.step(kFrame);
  EXPECT_EQ(runs, 0);
}

TEST(ClickedOverUi, APressOnAButtonIsTheUisAndOneOnTheBoardIsNot) {
  game_test::GameTestContext ctx;
  ctx.settle();
  engine::Engine& e = ctx.engine();
  EXPECT_FALSE(game::ClickedOverUi::test(e));
  // Nothing on the canvas but a button-sized panel in the bottom-left corner (window points
  // are bottom-left too): the fixture's screens cover the whole window.
  for (engine::GameObject* screen : e.canvas()->gameObject().children()) screen->setActive(false);
  engine::ui::makePanel(e.canvas()->gameObject(), "Probe",
                        engine::ui::Anchors::pinned(engine::ui::point::bottomLeft, {200.0f, 200.0f}),
                        engine::Color::white());
  struct Case {
    engine::Vector2 at;
    bool overUi;
  };
  for (const Case c : {Case{{100.0f, 100.0f}, true}, Case{{1000.0f, 100.0f}, false}}) {
    bool seen = !c.overUi;
    ctx.frame(kFrame, [&](engine::Input& input) { input.touchDown(1, c.at); });
    seen = game::ClickedOverUi::test(e);
    ctx.frame(kFrame, [&](engine::Input& input) { input.touchUp(1); });
    EXPECT_EQ(seen, c.overUi) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
