#pragma once
// A fixture that builds the game as it ships (the real scene, screens and controller) into
// an in-memory engine and lets it settle on the main menu.

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "game/main_script.h"

#include <gtest/gtest.h>

#include <memory>
#include "support/frame_delta.h"

namespace testing_support {

class RealGameTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = testing_support::kFrameDelta;

  void SetUp() override {
    game::mainScript::resetProcessWideState();
    engine_ = std::make_unique<engine::Engine>(engineSettings());
    content_.build(*engine_);
    frames(40);
  }
  // The engine the game is built into; a fixture may choose another screen size, here or
  // through settings_.
  [[nodiscard]] virtual engine::EngineSettings engineSettings() const { return settings_; }
  void TearDown() override {
    engine_.reset();
    game::mainScript::resetProcessWideState();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(kFrame);
  }
  game::mainScript& game() { return *game::mainScript::instance; }

  // The engine's settings; a derived fixture may change them (the screen size) before
  // SetUp runs.
  engine::EngineSettings settings_{};
  // Declared before the engine: the scene points into it until the engine is gone.
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
