#pragma once
// The game as it ships (the real scene, screens and controller), started against a data
// directory and driven by input scripts in the --input format: every line is parsed and
// checked against the scene and the operation table as the binary checks it, then played
// frame by frame through the same input and event-system path.
//
//   ScriptedGame g(dir);
//   EXPECT_EQ(g.play("0 click Canvas/MainMenu/PracticeBtn\n"), "");
//   EXPECT_EQ(game::mainScript::curScreen, "EnterNameSolo");

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/main_script.h"
#include "support/script_play.h"
#include "support/frame_delta.h"

namespace scenario {

using testing_support::kFrame;

class ScriptedGame {
 public:
  // One start of the program. The first second passes at once, so the fade has gone and
  // the main menu stands in place.
  explicit ScriptedGame(const std::filesystem::path& dataDir, int width = 1280, int height = 720,
                        std::uint64_t seed = 7) {
    game::mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.seed = seed;
    settings.dataDir = dataDir;
    settings.screenWidth = width;
    settings.screenHeight = height;
    engine_ = std::make_unique<engine::Engine>(settings);
    content_.build(*engine_);
    frames(60);
  }
  ~ScriptedGame() {
    engine_.reset();
    game::mainScript::resetProcessWideState();
  }
  ScriptedGame(const ScriptedGame&) = delete;
  ScriptedGame& operator=(const ScriptedGame&) = delete;

  [[nodiscard]] engine::Engine& engine() { return *engine_; }
  [[nodiscard]] game::mainScript& game() { return *game::mainScript::instance; }
  [[nodiscard]] engine::GameObject& at(std::string_view path) { return engine_->scene().get(path); }
  template <typename T>
  [[nodiscard]] T& component(std::string_view path) {
    T* found = at(path).getComponent<T>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  // Plays a script whose frame numbers count from now, then `settle` frames more (enough
  // for the last screen change to finish). Returns what went wrong: the parse or check
  // error of the script, or the refusals of its frames; empty when every line ran.
  std::string play(std::string_view text, int settle = 60) {
    engine::InputScript checked;
    if (std::string error = testing_support::checkScript(*engine_, text, checked);
        !error.empty()) {
      return error;
    }
    const std::string problems = testing_support::playScriptFrames(*engine_, checked, kFrame);
    frames(settle);
    return problems;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(kFrame);
  }
  void seconds(float s) { frames(int(s / kFrame + 0.5f)); }

  // The window pixel (origin top-left, as scripts give touches) at the centre of a UI
  // element, for touch lines that press it the way a finger would.
  [[nodiscard]] std::string touchPoint(std::string_view path) {
    const engine::ScreenRect r = component<engine::RectTransform>(path).screenRect();
    return std::to_string(int(r.x + r.width * 0.5f)) + " " +
           std::to_string(int(r.y + r.height * 0.5f));
  }

 private:
  // Declared before the engine: the scene points into it until the engine is gone.
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
};

// A data directory of one test, emptied before and removed after it.
class ScriptedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("carrom-scripted-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
  std::filesystem::path dataDir_;
};

}  // namespace scenario
