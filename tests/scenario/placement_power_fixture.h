#pragma once
// The shot controls on the real board and canvas: a match made live, a scheme and hand
// mode chosen for the player to move, input scripts played through the same path as
// --input (touches into Input, clicks and calls to the UI and the operation table), and
// where things are on the screen in the script's top-left pixels.

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/shot/ui_animator_power_meter.h"
#include "scenario/board_play_fixture.h"
#include "support/script_play.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class PlacementPowerTest : public BoardPlayTest {
 protected:
  using mainScript = game::mainScript;

  // A live match with the board cleared but for what a test lays out, the striker at
  // x on player 1's baseline, the aim straight up the board, and the scheme and hand
  // mode chosen; the meter has slid fully in.
  void startWith(mainScript::CONTROLS scheme, game::HAND_MODE hand = game::Right,
                 float strikerX = 0.0f) {
    startMatch(mainScript::CLASSIC);
    clearBoard();
    mainScript& g = game();
    g.controlMode = {scheme, scheme};
    g.handMode = {hand, hand};
    placeStriker(strikerX);
    aimAt(strikerX, 0.0f);
    g.switchControls();
    g.showPowerMeter(true);
    settle();
  }

  // Frames enough for the meter's slide and the camera's glide to come to rest.
  void settle() { frames(90); }

  // After a shot: everything at rest again, the striker back at x on the baseline of the
  // player to move, aimed up the board, the meter in. Fails the test when no rest comes.
  void readyForNextShot(float strikerX = 0.0f) {
    if (!mainScript::ballIsStanding) {
      ASSERT_GT(waitForRest(), 0.0f);
    }
    settle();
    placeStriker(strikerX);
    const float up = mainScript::currentTurn == game::PLAYER_1 ? 1.0f : -1.0f;
    aimAt(strikerX, up * 5.0f);
    ASSERT_TRUE(game::uiAnimatorPowerMeter::meterShown());
  }

  // The shot powers passed to the launch so far, in order.
  [[nodiscard]] std::vector<float> strikePowers() const {
    std::vector<float> powers;
    std::ifstream in(eventsPath_);
    const std::string key = "\"power\":";
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"type\":\"strike\"") == std::string::npos) continue;
      const auto at = line.find(key);
      if (at == std::string::npos) continue;
      powers.push_back(std::strtof(line.c_str() + at + key.size(), nullptr));
    }
    return powers;
  }

  // Plays an input script whose frame numbers count from now, frame by frame as the app
  // does; `during` runs after each frame's scripted events, before the frame's stages (a
  // second finger, which scripts cannot express). A script the parser or the scene
  // refuses fails the test.
  void play(const std::string& script,
            const std::function<void(int frame, engine::Input&)>& during = {}) {
    engine::InputScript checked;
    const std::string error = checkScript(*engine_, script, checked);
    ASSERT_EQ(error, "");
    EXPECT_EQ(playScriptFrames(*engine_, checked, kFrame, during), "");
  }

  // Where a world point appears, in window pixels from the top-left corner.
  [[nodiscard]] engine::Vector2 screenPointOf(const engine::Vector3& world) const {
    const engine::Camera& camera = *engine_->mainCamera();
    const engine::Vector3 p = camera.worldToScreenPoint(world);
    return {p.x, float(engine_->screenHeight()) - p.y};
  }

  // The screen rectangle of a UI element (top-left pixels).
  [[nodiscard]] engine::ScreenRect rectOf(const std::string& path) const {
    engine_->canvas()->updateLayout();
    return engine_->scene().get(path).getComponent<engine::RectTransform>()->screenRect();
  }
  [[nodiscard]] engine::Vector2 centreOf(const std::string& path) const {
    const engine::ScreenRect r = rectOf(path);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // The point of a vertical slider that stands for `fraction` of its range.
  [[nodiscard]] engine::Vector2 sliderPoint(const std::string& sliderPath, float fraction) const {
    const engine::ScreenRect track = rectOf(sliderPath + "/Handle Slide Area");
    return {track.x + track.width * 0.5f, track.y + track.height * (1.0f - fraction)};
  }

  static constexpr const char* kSetPowerSlider = "Canvas/InGame/PowerMeters/Parent/SetPower/Slider";
  static constexpr const char* kStrikeBtn = "Canvas/InGame/PowerMeters/Parent/SetPower/StrikeBtn";
  static constexpr const char* kFlickSlider = "Canvas/InGame/PowerMeters/Parent/PowerFlick/Slider";

  // "F touch-down X Y" and friends, with the pixels rounded as a person would write them.
  static std::string at(engine::Vector2 p) {
    return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y)));
  }
  static std::string line(int frame, const std::string& command, engine::Vector2 p) {
    return std::to_string(frame) + " " + command + " " + at(p) + "\n";
  }
  static std::string line(int frame, const std::string& command) {
    return std::to_string(frame) + " " + command + "\n";
  }
};

}  // namespace testing_support
