#pragma once
// Shots on the real board: a match started as a player starts it, pieces laid out by the
// test, the striker aimed at a chosen point and struck, and the frames run until
// everything has come to rest.

#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "game/real_game_test.h"
#include "support/board_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

class BoardPlayTest : public RealGameTest {
 protected:
  // Longest a shot may take to come to rest, in frames of 1/60 s.
  static constexpr int kRestFrames = 15 * 60;

  void SetUp() override {
    RealGameTest::SetUp();
    static int serial = 0;
    eventsPath_ = std::filesystem::temp_directory_path() /
                  ("carrom-board-play-" + std::to_string(::getpid()) + "-" +
                   std::to_string(++serial) + ".jsonl");
    ASSERT_TRUE(engine_->eventLog().open(eventsPath_.string()));
  }
  void TearDown() override {
    RealGameTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove(eventsPath_, ignored);
  }

  // The texts of the notifications shown so far, in order.
  [[nodiscard]] std::vector<std::string> notifications() const {
    std::vector<std::string> texts;
    std::ifstream in(eventsPath_);
    const std::string tag = "\"type\":\"notification\"";
    const std::string key = "\"text\":\"";
    for (std::string line; std::getline(in, line);) {
      if (line.find(tag) == std::string::npos) continue;
      const auto start = line.find(key);
      if (start == std::string::npos) continue;
      const auto from = start + key.size();
      texts.push_back(line.substr(from, line.find('"', from) - from));
    }
    return texts;
  }

  // Starts a match of the mode and runs until play is live (the announcement has gone).
  void startMatch(game::mainScript::GAME_MODE mode,
                  game::mainScript::MODE_TYPE type = game::mainScript::TWO_PLAYER) {
    game::mainScript& g = game();
    g.playerNames = {"Asha", "Ravi"};
    g.setGameMode(mode);
    g.setModeType(type);
    g.startNewGame();
    for (int i = 0; i < 900 && !g.tossDone; ++i) frames(1);
    ASSERT_TRUE(g.tossDone) << "play never went live";
    // The first rest, before the announcement ended, has been handled.
    frames(2);
    ASSERT_TRUE(game::mainScript::ballIsStanding);
  }

  // Takes every piece off the board.
  void clearBoard() {
    for (engine::GameObject* piece : game().ballsArray) piece->setActive(false);
  }

  // Puts piece k at rest on the board at (x, z).
  void place(int k, float x, float z) {
    engine::GameObject* piece = game().ballsArray[std::size_t(k)];
    piece->setActive(true);
    piece->setPosition({x, 3.6f, z});
    engine::Rigidbody* body = game().ballsRigidbodyArray[std::size_t(k)];
    body->setKinematic(false);
    body->setVelocity(engine::Vector3(0.0f));
    body->setFreezePositionY(true);
  }

  // Moves the striker along the baseline of the player to move.
  void placeStriker(float x) {
    game::mainScript& g = game();
    engine::Vector3 spot = g.baselineCentre(game::mainScript::currentTurn);
    spot.x = x;
    g.cueBallObj->setPosition(spot);
    g.cueParentObjTransform->setPosition(spot);
  }

  // Puts piece k on the line from the striker to the pocket of corner (sx, sz),
  // fromPocket short of the pocket's centre, and aims the striker at it head-on.
  void lineUpPot(int k, float sx, float sz, float fromPocket) {
    const engine::Vector3 striker = game().cueBallObj->position();
    const engine::Vector3 pocket(sx * 13.1f, striker.y, sz * 13.1f);
    const engine::Vector3 spot = pocket - engine::normalise(pocket - striker) * fromPocket;
    place(k, spot.x, spot.z);
    aimAt(spot.x, spot.z);
  }

  // Turns the aim so the striker heads for (x, z).
  void aimAt(float x, float z) {
    game::mainScript& g = game();
    const engine::Vector3 from = g.cueBallObj->position();
    const float yaw = std::atan2(x - from.x, z - from.z) * 57.29577951308232f;
    g.inputToRotValue.x = yaw;
    g.inputToRotTarget.x = yaw;
    g.cueRotValueX = yaw;
    g.cueParentObjTransform->setEulerAngles({0.0f, yaw, 0.0f});
  }

  // Lets the guide predict the contact along the aim, strikes, and runs until everything
  // rests again. Returns the game seconds from the strike to the rest, or -1 when the shot
  // never came to rest.
  float shoot(float power) {
    frames(2);
    game().hitTheBall(power);
    return waitForRest();
  }

  // Runs until everything rests; the game seconds that took, or -1 past the limit.
  float waitForRest() {
    const float from = engine_->clock().time();
    for (int i = 0; i < kRestFrames; ++i) {
      frames(1);
      if (game::mainScript::ballIsStanding) return engine_->clock().time() - from;
    }
    return -1.0f;
  }

  [[nodiscard]] bool everyActivePieceOnTheBoard() {
    return testing_support::everyActivePieceOnTheBoard(game());
  }

  std::filesystem::path eventsPath_;
};

}  // namespace testing_support
