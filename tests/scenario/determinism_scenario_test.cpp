// A run is a pure function of its seed and its input: the same script twice gives the
// same state, and the frame routine allocates nothing on the main menu or in a match at
// rest.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/game_test_context.h"
#include "support/allocation_counter.h"
#include "support/json.h"

namespace game_test {
namespace {

using game::mainScript;
using Kind = engine::UiAction::Kind;

struct ScriptedRun {
  std::size_t stateHash = 0;
  std::string state;
  std::vector<std::string> events;
};

// Menus, a mode start, a pause, touches and a piece moved and stopped, over 15 s of frames.
ScriptedRun playScript(std::uint64_t seed, int gameMode) {
  ContextOptions options;
  options.seed = seed;
  GameTestContext ctx(options);
  const std::string mode = std::to_string(gameMode);
  for (int frame = 0; frame < 900; ++frame) {
    switch (frame) {
      case 40:
        (void)ctx.frameWith({{Kind::Click, "Canvas/MainMenu/PlayBtn"}});
        continue;
      case 100:
        ctx.backKey();
        continue;
      case 160:
        (void)ctx.frameWith({{Kind::Call, "setGameMode", mode},
                             {Kind::Call, "setModeType", "2"},
                             {Kind::Call, "startNewGame"}});
        continue;
      case 300:
        ctx.tap({300.0f, 400.0f});
        continue;
      case 420:
        ctx.backKey();
        continue;
      case 500:
        ctx.backKey();
        continue;
      case 600:
        ctx.game().ballsRigidbodyArray[2]->setVelocity({0.0f, 0.0f, -3.0f});
        break;
      case 620:
        mainScript::ballIsStanding = false;
        break;
      case 700:
        ctx.game().ballsRigidbodyArray[2]->setVelocity({0.0f, 0.0f, 0.0f});
        break;
      default:
        break;
    }
    ctx.frame();
  }
  ScriptedRun run;
  run.state = ctx.state();
  run.stateHash = std::hash<std::string>{}(run.state);
  run.events = ctx.events();
  return run;
}

TEST(ScenarioDeterminism, TheSameSeedAndScriptGiveTheSameStateHash) {
  const ScriptedRun a = playScript(7, mainScript::TIME_TRIAL);
  const ScriptedRun b = playScript(7, mainScript::TIME_TRIAL);
  EXPECT_EQ(a.stateHash, b.stateHash);
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.events, b.events);
  // The run did reach the match, with the piece moved by the physics.
  const testing_support::Json state = testing_support::parseJson(a.state);
  EXPECT_EQ(state.value("curScreen", ""), "InGame") << a.state;
  EXPECT_EQ(state.value("tossDone", false), true) << a.state;
  EXPECT_GE(a.events.size(), 8u);
  // And the hash sees a different script.
  const ScriptedRun other = playScript(7, mainScript::PRACTICE);
  EXPECT_NE(other.stateHash, a.stateHash);
}

// Counts from construction until stop().
class CountAllocations {
 public:
  long stop() {
    seen_ = counter_->count();
    counter_.reset();
    return seen_;
  }

 private:
  std::optional<testing_support::AllocationCounter> counter_{std::in_place};
  long seen_ = 0;
};

TEST(ScenarioAllocations, TheCounterSeesAllocations) {
  CountAllocations counting;
  auto* text = new std::string(100, 'x');
  const long seen = counting.stop();
  delete text;
  EXPECT_GE(seen, 1);
}

TEST(ScenarioAllocations, FramesOnTheMainMenuAllocateNothing) {
  GameTestContext ctx;
  ctx.settle();
  ctx.game().gameNameOut();  // keep the title moving
  ctx.frames(60);
  ctx.game().gameNameIn();
  CountAllocations counting;
  ctx.frames(300);
  EXPECT_EQ(counting.stop(), 0);
}

TEST(ScenarioAllocations, FramesOfATimeTrialAtRestAllocateNothing) {
  GameTestContext ctx;
  ctx.settle();
  mainScript& g = ctx.game();
  g.setGameMode(mainScript::TIME_TRIAL);
  g.setModeType(mainScript::SOLO);
  g.startNewGame();
  ctx.simulate(9.0f);
  ASSERT_TRUE(g.tossDone);
  ASSERT_TRUE(mainScript::ballIsStanding);
  ASSERT_EQ(mainScript::curScreen, "InGame");
  const std::string before = g.guiRightSideText->text();
  CountAllocations counting;
  ctx.frames(300);  // five changes of the clock text
  EXPECT_EQ(counting.stop(), 0);
  EXPECT_NE(g.guiRightSideText->text(), before);
}

}  // namespace
}  // namespace game_test
