#pragma once
// The computer's turn on the real board: a match against the computer, live, with the board
// laid out by the test and the computer (player 2) to move from a chosen baseline spot.
// The shot it settles on is read when its cue animation starts.

#include "engine/core/math.h"
#include "scenario/board_play_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>

namespace testing_support {

class ComputerTurnTest : public BoardPlayTest {
 public:
  enum class Kind { None, AimedPot, DirectHit, Rebound };

 protected:
  static constexpr std::array<std::string_view, 5> kSteps{
      "aiPlaceBall", "aiStepCueBallTarget", "aiSetAngle", "aiReboundTurningInvoke",
      "aiAnimateCue"};
  // More frames than the longest aim: a full rebound sweep of 450 steps, one a frame.
  static constexpr int kAimFrames = 600;

  void SetUp() override {
    BoardPlayTest::SetUp();
    startMatch(game::mainScript::CLASSIC, game::mainScript::SINGLE_PLAYER);
  }

  // An empty board, the computer to move from (strikerX, 9.5) in the middle of a match,
  // nothing pocketed, and no step of an earlier computer turn pending.
  void computerToMove(float strikerX, int strength) {
    game::mainScript& g = game();
    g.aiStopTurn();
    clearBoard();
    game::mainScript::currentTurn = game::PLAYER_2;
    g.strikeCount = 1;
    g.ballsPottedArray = {0, 0};
    g.curQueenState = game::mainScript::ON_BOARD;
    g.aiBallsPottedInThisTurn = 0;
    g.aiDifficulty = strength;
    g.aiPlaying = true;
    placeStriker(strikerX);
  }

  [[nodiscard]] bool anyStepPending() const {
    for (std::string_view step : kSteps) {
      if (engine_->scheduler().isInvoking(step)) return true;
    }
    return false;
  }

  static const char* kindName(Kind k) {
    switch (k) {
      case Kind::AimedPot:
        return "aimed pot";
      case Kind::DirectHit:
        return "direct hit";
      case Kind::Rebound:
        return "rebound";
      default:
        return "none";
    }
  }

  struct Shot {
    Kind started = Kind::None;  // what the choice began
    bool cueStarted = false;    // the aim became final within kAimFrames
    int target = -1;
    int hole = -1;
    float power = 0.0f;
    float yaw = 0.0f;
    int aimSteps = 0;  // frames in which an aim step or rebound step was pending
  };

  // The kind of shot the choice has just begun, read from the step it scheduled.
  [[nodiscard]] Kind kindStarted() const {
    const engine::Scheduler& s = engine_->scheduler();
    if (s.isInvoking("aiSetAngle")) return Kind::AimedPot;
    if (s.isInvoking("aiReboundTurningInvoke")) return Kind::Rebound;
    if (s.isInvoking("aiAnimateCue")) return Kind::DirectHit;
    return Kind::None;
  }

  // Runs the choice of the computer's turn and its aim steps until the cue animation
  // starts; the cue is not let go.
  Shot chooseShot() {
    game::mainScript& g = game();
    Shot shot;
    g.aiStepCueBallTarget();
    shot.started = kindStarted();
    const engine::Scheduler& s = engine_->scheduler();
    for (int i = 0; i < kAimFrames && !s.isInvoking("aiAnimateCue"); ++i) {
      if (s.isInvoking("aiSetAngle") || s.isInvoking("aiReboundTurningInvoke")) ++shot.aimSteps;
      frames(1);
    }
    shot.cueStarted = s.isInvoking("aiAnimateCue");
    shot.target = g.aiBallNum;
    shot.hole = g.aisaTargetHole;
    shot.power = g.aiHitForce;
    shot.yaw = g.cueRotValueX;
    return shot;
  }

  // The yaw from the striker to piece k's centre, in degrees.
  [[nodiscard]] float bearingTo(int k) {
    const engine::Vector3 from = game().cueBallObj->position();
    const engine::Vector3 to = game().ballsArray[std::size_t(k)]->position();
    return engine::radToDeg(std::atan2(to.x - from.x, to.z - from.z));
  }
  [[nodiscard]] float distanceTo(int k) {
    return engine::distance(game().cueBallObj->position(),
                            game().ballsArray[std::size_t(k)]->position());
  }
  // The power of an aimed pot of piece k into pocket h.
  [[nodiscard]] float aimedPotPower(int k, int h) {
    return (distanceTo(k) + engine::distance(game().ballsArray[std::size_t(k)]->position(),
                                             game().holesTriggerPos[std::size_t(h)])) /
           50.0f;
  }
  // The power of a direct hit at piece k with the power factor f (1.5 or 3.5).
  [[nodiscard]] float directHitPower(int k, float f) { return f * distanceTo(k) / 40.0f; }

  // Whether the yaw is the bearing to piece k turned 1.5 degrees to one side.
  [[nodiscard]] bool offCentreByOneAndAHalf(const Shot& shot, int k) {
    const float off = std::fabs(engine::deltaAngle(bearingTo(k), shot.yaw));
    return std::fabs(off - 1.5f) < 0.01f;
  }

  // The power of the last strike, as the event log recorded it; -1 when none was struck.
  [[nodiscard]] float lastStrikePower() const {
    std::ifstream in(eventsPath_);
    float power = -1.0f;
    const std::string key = "\"power\":";
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"type\":\"strike\"") == std::string::npos) continue;
      const auto at = line.find(key);
      if (at != std::string::npos) power = std::stof(line.substr(at + key.size()));
    }
    return power;
  }
};

}  // namespace testing_support
