#pragma once
// The real game built at a chosen screen size, a match started as a player starts it, and
// one finger (or two) driven frame by frame the way the app feeds touches.
//
//   AimingTest: build(1080, 608); startMatch(mainScript::PRACTICE, mainScript::SOLO);
//   press({540, 300}); moveBy({10, 0}); hold(); release();

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/render/camera.h"
#include "game/main_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testing_support {

class AimingTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kFinger = 0;
  static constexpr int kSecondFinger = 1;

  void TearDown() override {
    engine_.reset();
    game::mainScript::resetProcessWideState();
  }

  // The game as it ships, on a screen of width x height pixels, settled on the main menu.
  void build(int width = 1280, int height = 720) {
    game::mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.screenWidth = width;
    settings.screenHeight = height;
    engine_ = std::make_unique<engine::Engine>(settings);
    content_.build(*engine_);
    frames(40);
  }

  // Starts a match and runs until play is live and the first rest has been handled.
  void startMatch(game::mainScript::GAME_MODE mode, game::mainScript::MODE_TYPE type) {
    game::mainScript& g = game();
    g.playerNames = {"Asha", "Ravi"};
    g.setGameMode(mode);
    g.setModeType(type);
    g.startNewGame();
    for (int i = 0; i < 900 && !g.tossDone; ++i) frames(1);
    ASSERT_TRUE(g.tossDone) << "play never went live";
    frames(2);
    ASSERT_TRUE(game::mainScript::ballIsStanding);
  }

  game::mainScript& game() { return *game::mainScript::instance; }
  engine::Camera& camera() { return *engine_->mainCamera(); }

  // One frame; `feed` gives it its input events, as the app does between the frame's
  // start and its stages.
  void frame(const std::function<void(engine::Input&)>& feed = {}) {
    engine_->beginFrame(kFrame);
    if (feed) feed(engine_->input());
    (void)engine_->runFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // The finger goes down at a window point (origin bottom-left), moves by a number of
  // pixels in one frame, stays still for a frame, lifts.
  void press(engine::Vector2 at, int finger = kFinger) {
    at_[finger] = at;
    frame([&](engine::Input& in) { (void)in.touchDown(finger, at); });
  }
  void moveBy(engine::Vector2 delta, int finger = kFinger) {
    at_[finger] += delta;
    frame([&](engine::Input& in) { (void)in.touchMove(finger, at_[finger]); });
  }
  void hold(int n = 1) { frames(n); }
  void release(int finger = kFinger) {
    frame([&](engine::Input& in) { (void)in.touchUp(finger); });
  }
  // Press, `moves` frames of `perFrame` pixels, a still frame, release.
  void swipe(engine::Vector2 from, engine::Vector2 perFrame, int moves = 1) {
    press(from);
    for (int i = 0; i < moves; ++i) moveBy(perFrame);
    hold();
    release();
  }

  // Where a world point is seen, in window pixels (origin bottom-left).
  engine::Vector2 onScreen(const engine::Vector3& world) {
    const engine::Vector3 p = camera().worldToScreenPoint(world);
    return {p.x, p.y};
  }
  // A spot on the board 4 units from the striker towards the centre, clear of the UI.
  engine::Vector2 boardSpot() {
    const engine::Vector3 striker = game().cueBallObj->position();
    const engine::Vector3 centre(0.0f, striker.y, 0.0f);
    return onScreen(striker + engine::normalise(centre - striker) * 4.0f);
  }

  // Declared before the engine: the scene points into it until the engine is gone.
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Vector2 at_[2] = {engine::Vector2(0.0f), engine::Vector2(0.0f)};
};

}  // namespace testing_support
