// Aiming driven by an input script, as `--input` drives the game: the script's touches go
// through the script player into the engine's input, its calls through the operation table.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/core/json_writer.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "support/frame_delta.h"

namespace {

using engine::Vector3;
using game::mainScript;

using testing_support::kFrame;

// The practice board; the script's frame 10 starts the match, play is live by frame 600.
std::string practiceScript(const std::string& aiming) {
  return "10 call setGameMode 3\n10 call setModeType 2\n10 call startNewGame\n" + aiming;
}

// A swipe from (x, y) (top-left pixels) of `moves` frames of dx pixels, starting at `frame`.
std::string swipeLines(int frame, int x, int y, int dx, int moves) {
  std::string lines =
      std::to_string(frame) + " touch-down " + std::to_string(x) + " " + std::to_string(y) + "\n";
  for (int i = 1; i <= moves; ++i) {
    lines += std::to_string(frame + i) + " touch-move " + std::to_string(x + dx * i) + " " +
             std::to_string(y) + "\n";
  }
  lines += std::to_string(frame + moves + 2) + " touch-up\n";
  return lines;
}

class ScriptedGame {
 public:
  explicit ScriptedGame(const std::string& scriptText) {
    mainScript::resetProcessWideState();
    engine::ScriptParseResult parsed = engine::InputScript::parse(scriptText);
    EXPECT_FALSE(parsed.error.has_value()) << parsed.error->message;
    script_ = std::move(parsed.script);
    engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{});
    content_.build(*engine_);
    player_ = std::make_unique<engine::InputScriptPlayer>(script_);
  }
  ~ScriptedGame() {
    engine_.reset();
    mainScript::resetProcessWideState();
  }

  // Runs the frames up to (not including) `end`, as the app's loop does.
  void runTo(int end) {
    for (; frame_ < end; ++frame_) {
      engine_->beginFrame(kFrame);
      actions_.clear();
      for (const engine::ScriptEvent& event :
           player_->playFrame(frame_, engine_->input(), float(engine_->screenHeight()))) {
        actions_.push_back(engine::uiActionOf(event));
      }
      EXPECT_EQ(engine_->runFrame(actions_), "") << "frame " << frame_;
    }
  }

  mainScript& game() { return *mainScript::instance; }
  std::string state() {
    engine::JsonWriter out;
    content_.writeState(*engine_, out);
    return out.str();
  }

 private:
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputScript script_;
  std::unique_ptr<engine::InputScriptPlayer> player_;
  std::vector<engine::UiAction> actions_;
  int frame_ = 0;
};

TEST(AimingScenario, AScriptedSwipeTurnsTheAimAndTheStrikeFollowsIt) {
  // 20 frames of 10 px to the left on a 1280-pixel screen: each turns by
  // 5 x 10 / (1280 / 480) / 22 degrees.
  ScriptedGame run(
      practiceScript(swipeLines(620, 700, 500, -10, 20) + "700 call hitTheBall 0.4\n"));
  run.runTo(620);
  ASSERT_TRUE(run.game().tossDone);
  ASSERT_TRUE(mainScript::ballIsStanding);
  const float start = run.game().inputToRotTarget.x;
  run.runTo(700);
  const float perFrame = 5.0f * 10.0f / (1280.0f / 480.0f) / 22.0f;
  EXPECT_NEAR(run.game().inputToRotTarget.x - start, -20.0f * perFrame, 1e-3f);
  const float yaw = run.game().cueParentObjTransform->eulerAngles().y;
  EXPECT_NEAR(engine::deltaAngle(start, yaw), -20.0f * perFrame, 0.01f);

  const Vector3 from = run.game().cueBallObj->position();
  run.runTo(706);
  const Vector3 travelled = run.game().cueBallObj->position() - from;
  ASSERT_GT(engine::length(travelled), 1.0f);
  const float radians = engine::degToRad(yaw);
  const Vector3 aim(std::sin(radians), 0.0f, std::cos(radians));
  EXPECT_GT(engine::dot(engine::normalise(travelled), aim), 0.9999f);
}

TEST(AimingScenario, TheSameSwipesGiveTheSameGame) {
  const std::string script =
      practiceScript(swipeLines(620, 600, 400, 7, 12) + swipeLines(640, 600, 400, -3, 30) +
                     "700 call hitTheBall 0.9\n");
  std::string first;
  {
    ScriptedGame run(script);
    run.runTo(1200);
    first = run.state();
  }
  ScriptedGame again(script);
  again.runTo(1200);
  EXPECT_EQ(again.state(), first);
}

}  // namespace
