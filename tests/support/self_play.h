#pragma once
// Matches against the computer played to the end, headless: player 1 is a bot that plays
// through the same input a person gives (it drags the striker along the baseline, swipes
// to aim, sets the power on the meter's slider and taps STRIKE), with its choices drawn
// from its own seeded generator; player 2 is the computer at the strength asked for.
// Each match reports what the computer did and whether anything got stuck.

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/main_script.h"
#include "game/opponent/expert_search.h"
#include "game/shot/ui_animator_power_meter.h"
#include "support/board_checks.h"
#include "support/rule_set_checks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include "support/frame_delta.h"

namespace testing_support {

// What one side did over a match.
struct SideRecord {
  int shots = 0;
  int coins = 0;        // own coins its shots pocketed
  int fouls = 0;        // shots that pocketed the striker
  int clearedAtShot = 0;  // its shots when its ninth coin dropped (0: never)
  bool singleTurn = false;  // all nine of its coins dropped in one turn of its own
};

// Who plays player 1 (the white coins); player 2 is always the game's own computer.
enum class FirstPlayer {
  Bot,      // plays through touches with random choices
  Passive,  // breaks when it opens the rack, and otherwise passes (a strike of no power)
  Expert,   // the EXPERT search, playing the white coins
};

struct SelfPlayMatch {
  bool finished = false;    // the match reached its result screen
  std::string stuck;        // what got stuck, when something did
  int winner = -1;          // 0 the bot, 1 the computer
  int shots = 0;            // strikes of both players
  int computerShots = 0;
  int computerCoins = 0;    // black coins the computer's own shots pocketed
  int aimedPots = 0;        // computer shots aimed at a pocket
  int aimedPotsDropped = 0; // of those, the aimed coin went down
  int boards = 0;           // boards finished (several in a series)
  std::array<int, 2> points{0, 0};  // the match points at the end
  float gameSeconds = 0.0f;
  double wallSeconds = 0.0;
  std::array<SideRecord, 2> side{};
};

class SelfPlay {
 public:
  game::mainScript& game() { return *game::mainScript::instance; }
  engine::Engine& engine() { return *engine_; }

  static constexpr float kFrame = testing_support::kFrameDelta;
  // A shot that has not come to rest by then is stuck.
  static constexpr float kRestLimit = 15.0f;
  // A turn that has not struck by then is stuck (the computer needs about 3 s).
  static constexpr float kTurnLimit = 30.0f;
  // No match of nine coins a side takes this many strikes.
  static constexpr int kShotLimit = 600;

  SelfPlay(int strength, std::uint64_t seed, FirstPlayer first = FirstPlayer::Bot)
      : bot_(seed), first_(first) {
    game::mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.headless = true;
    settings.seed = seed;
    engine_ = std::make_unique<engine::Engine>(settings);
    content_.build(*engine_);
    game().aiDifficulty = strength;
    run(40);
  }
  ~SelfPlay() {
    engine_.reset();
    game::mainScript::resetProcessWideState();
  }
  SelfPlay(const SelfPlay&) = delete;
  SelfPlay& operator=(const SelfPlay&) = delete;

  SelfPlayMatch playMatch(int ruleSet = game::mainScript::CLASSIC_RULES) {
    game::mainScript& g = game();
    g.playerNames = {"Bot", "CPU"};
    g.setRuleSet(ruleSet);
    g.setGameMode(game::mainScript::CLASSIC);
    g.setModeType(game::mainScript::SINGLE_PLAYER);
    g.startNewGame();
    return playStartedMatch();
  }

  // A solo match begun from the controller: a challenge level, the time trial or practice.
  // Practice has no end of its own; it stops after maxShots strikes, which then counts as
  // finished.
  SelfPlayMatch playSoloMatch(game::mainScript::GAME_MODE mode, int level, int maxShots) {
    game::mainScript& g = game();
    g.playerNames = {"Bot", "CPU"};
    g.curChallengeLevel = level;
    g.setGameMode(mode);
    g.setModeType(game::mainScript::SOLO);
    g.startNewGame();
    return playStartedMatch(maxShots, mode == game::mainScript::PRACTICE);
  }

  // A two-player match begun as a person begins it, by tapping through the main menu and
  // the name screen; the bot then plays both sides.
  SelfPlayMatch playTwoPlayerMatchFromTheMenu() {
    SelfPlayMatch m;
    if (game::mainScript::curScreen != "MainMenu") return failNow(m, "not on the main menu");
    tap(uiPoint("Canvas/MainMenu/TwoPlayersBtn"));
    run(90);
    if (game::mainScript::curScreen != "EnterName") return failNow(m, "no name screen");
    tap(uiPoint("Canvas/EnterName/BG/Group/PlayBtn"));
    run(90);
    if (game::mainScript::curScreen != "InGame") return failNow(m, "the match did not start");
    return playStartedMatch();
  }

 private:
  SelfPlayMatch failNow(SelfPlayMatch m, std::string why) {
    m.stuck = std::move(why);
    return m;
  }

  SelfPlayMatch playStartedMatch(int shotLimit = kShotLimit, bool limitEndsTheMatch = false) {
    lastShooter_ = -1;
    const auto wallStart = std::chrono::steady_clock::now();
    SelfPlayMatch m;
    game::mainScript& g = game();
    const float start = time();
    while (!g.tossDone && time() - start < 20.0f) run(1);
    if (!g.tossDone) return fail(m, "play never went live", wallStart);
    const float live = time();
    int board = g.boardNumber;
    int boardSum = 0;

    while (!g.bGameOver) {
      // A series of boards may run to ten boards or so.
      const int limit =
          g.ruleSet == game::mainScript::OFFICIAL_RULES ? 12 * shotLimit : shotLimit;
      if (m.shots >= limit) {
        if (!limitEndsTheMatch) return fail(m, "no end after the shot limit", wallStart);
        m.finished = true;
        m.gameSeconds = time() - live;
        m.wallSeconds = seconds(wallStart);
        return m;
      }
      // Wait for a turn to be ready: everything at rest and, for the bot, its meter in.
      const float waitFrom = time();
      while (!g.bGameOver && !botToMove() && !computerStruck()) {
        if (time() - waitFrom > kTurnLimit) return fail(m, turnState("no strike"), wallStart);
        run(1);
      }
      if (g.bGameOver) break;
      // The meter slides in and the camera settles behind the striker, as a person waits.
      if (botToMove()) run(40);
      const bool computer = g.modeType == game::mainScript::SINGLE_PLAYER &&
                            game::mainScript::currentTurn == game::PLAYER_2;
      const int strikesBefore = g.strikeCount;
      const int shooter = int(game::mainScript::currentTurn);
      if (shooter != lastShooter_) turnStartCoins_ = ownOnBoard(shooter);
      lastShooter_ = shooter;
      std::array<bool, 19> activeBefore{};
      for (int k = 0; k < 19; ++k) activeBefore[std::size_t(k)] = g.ballsArray[std::size_t(k)]->activeSelf();
      bool aimedPot = false;
      if (computer) {
        const float turnFrom = time();
        while (g.strikeCount == strikesBefore && !g.bGameOver) {
          if (time() - turnFrom > kTurnLimit) return fail(m, turnState("computer never struck"), wallStart);
          aimedPot = aimedPot || engine_->scheduler().isInvoking("aiSetAngle");
          run(1);
        }
      } else {
        const std::string problem = firstPlayerTurn();
        if (!problem.empty()) return fail(m, problem, wallStart);
      }
      if (g.strikeCount == strikesBefore) continue;  // the match ended before the strike
      ++m.shots;
      const int target = g.aiBallNum;
      // The shot runs to its rest (or to the end of the match).
      const float shotFrom = time();
      const int ownBefore = ownOnBoard(shooter);
      int ownLeast = ownBefore;
      bool foul = false;
      while (!game::mainScript::ballIsStanding && !g.bGameOver) {
        if (time() - shotFrom > kRestLimit) return fail(m, "a shot never came to rest", wallStart);
        if (!finite()) return fail(m, "a position or velocity is not finite", wallStart);
        foul = foul || g.cueBallPotted;
        // A foul's penalty coin comes back at the rest: the count is taken before.
        if (!game::mainScript::ballIsStanding) ownLeast = std::min(ownLeast, ownOnBoard(shooter));
        run(1);
      }
      ownLeast = std::min(ownLeast, ownOnBoard(shooter));
      SideRecord& record = m.side[std::size_t(shooter)];
      ++record.shots;
      record.coins += ownBefore - ownLeast;
      record.fouls += foul ? 1 : 0;
      if (ownLeast == 0 && record.clearedAtShot == 0) {
        record.clearedAtShot = record.shots;
        record.singleTurn = turnStartCoins_ == 9;
      }
      if (!everyActivePieceOnTheBoard(game())) return fail(m, "a piece left the board", wallStart);
      if (g.boardNumber != board) {
        // A board of a series has ended and the next is racked.
        boardSum += lastBoardPoints();
        ++m.boards;
        board = g.boardNumber;
      }
      if (g.gameMode == game::mainScript::CLASSIC && !g.bGameOver &&
          !g.scheduleGameCompleteAfterNotif) {
        const std::string books = rulesAgreeWithTheBoard(g);
        if (!books.empty()) return fail(m, books, wallStart);
      }
      if (computer) {
        ++m.computerShots;
        for (int k = 9; k < 18; ++k) {
          if (activeBefore[std::size_t(k)] && !g.ballsArray[std::size_t(k)]->activeSelf()) {
            ++m.computerCoins;
          }
        }
        if (aimedPot) {
          ++m.aimedPots;
          if (target >= 0 && target < 19 && activeBefore[std::size_t(target)] &&
              !g.ballsArray[std::size_t(target)]->activeSelf()) {
            ++m.aimedPotsDropped;
          }
        }
      }
    }
    m.gameSeconds = time() - live;
    // The result screen follows the "Game Completed" banner.
    const float endFrom = time();
    const std::string result = g.modeType == game::mainScript::SOLO ? "GameOverSolo" : "GameOver";
    while (game::mainScript::curScreen != result && time() - endFrom < 10.0f) run(1);
    run(60);  // the result screen's animation
    m.finished = game::mainScript::curScreen == result;
    if (!m.finished) return fail(m, "no result screen", wallStart);
    m.winner = g.gameWinner;
    if (g.ruleSet == game::mainScript::OFFICIAL_RULES) {
      boardSum += lastBoardPoints();
      ++m.boards;
    } else {
      m.boards = 1;
    }
    m.points = g.matchPoints;
    if (const std::string books = pointsAddUp(g, boardSum); !books.empty()) {
      return fail(m, books, wallStart);
    }
    m.wallSeconds = seconds(wallStart);
    return m;
  }

  int lastBoardPoints() const {
    const game::mainScript& g = *game::mainScript::instance;
    return g.boardPoints[0] + g.boardPoints[1];
  }
  static double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  }
  SelfPlayMatch fail(SelfPlayMatch m, std::string why,
                     std::chrono::steady_clock::time_point wallStart) {
    m.stuck = std::move(why);
    m.wallSeconds = seconds(wallStart);
    return m;
  }
  std::string turnState(const std::string& what) {
    game::mainScript& g = game();
    return what + " (turn " + std::to_string(int(game::mainScript::currentTurn)) + ", standing " +
           std::to_string(game::mainScript::ballIsStanding) + ", aiPlaying " +
           std::to_string(g.aiPlaying) + ", inHand " + std::to_string(g.bBallInHand) +
           ", placeable " + std::to_string(g.strikerPlaceble) + ", meter " +
           std::to_string(game::uiAnimatorPowerMeter::meterShown()) + ", banner " + std::to_string(g.notificationObj != nullptr && g.notificationObj->activeSelf()) +
           ")";
  }

  float time() const { return engine_->clock().time(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step(kFrame);
  }
  // One frame whose input is what `touch` does to it.
  template <typename Touch>
  void frameWith(Touch touch) {
    engine_->beginFrame(kFrame);
    touch(engine_->input());
    (void)engine_->runFrame({});
  }

  // The bot's turn: everything at rest and its meter on the way in.
  bool botToMove() {
    game::mainScript& g = game();
    const bool botsTurn = g.modeType == game::mainScript::TWO_PLAYER ||
                          game::mainScript::currentTurn == game::PLAYER_1;
    // A striker left over a coin keeps the meter away until the bot moves it.
    return botsTurn && game::mainScript::ballIsStanding &&
           g.tossDone && !g.aiPlaying && !g.scheduleGameCompleteAfterNotif &&
           (game::uiAnimatorPowerMeter::meterShown() || !g.strikerPlaceble);
  }
  bool computerStruck() {
    return game().modeType == game::mainScript::SINGLE_PLAYER &&
           game::mainScript::currentTurn == game::PLAYER_2 && game().aiPlaying;
  }
  // Window points, origin bottom-left as the input takes them.
  engine::Vector2 screenOf(const engine::Vector3& world) const {
    const engine::Vector3 p = engine_->mainCamera()->worldToScreenPoint(world);
    return {p.x, p.y};
  }
  engine::Vector2 uiPoint(const char* path, float fromBottom = 0.5f) const {
    engine_->canvas()->updateLayout();
    const engine::ScreenRect r =
        engine_->scene().get(path).getComponent<engine::RectTransform>()->screenRect();
    const float height = float(engine_->screenHeight());
    return {r.x + r.width * 0.5f, height - (r.y + r.height * (1.0f - fromBottom))};
  }

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(bot_); }

  int ownOnBoard(int side) {
    int n = 0;
    for (int k = 9 * side; k < 9 * side + 9; ++k) {
      n += game().ballsArray[std::size_t(k)]->activeSelf() ? 1 : 0;
    }
    return n;
  }

  std::string firstPlayerTurn() {
    switch (first_) {
      case FirstPlayer::Bot:
        return botTurn();
      case FirstPlayer::Passive:
        return passiveTurn();
      case FirstPlayer::Expert:
        return expertTurn();
    }
    return "";
  }

  // Opens the rack with a full stroke from the middle of the baseline; otherwise passes.
  std::string passiveTurn() {
    game::mainScript& g = game();
    const int strikes = g.strikeCount;
    if (strikes == 0) {
      const engine::Vector3 spot = g.baselineCentre(game::mainScript::currentTurn);
      g.cueBallObj->setPosition(spot);
      g.cueParentObjTransform->setPosition(spot);
      aimAlong(0.0f);
      run(2);
      g.hitTheBall(1.0f);
    } else {
      g.hitTheBall(0.0f);
    }
    run(1);
    if (g.strikeCount == strikes && !g.bGameOver) return turnState("the passive player did not strike");
    return "";
  }

  // The EXPERT search plays the white coins: the striker goes where the plan says, the
  // aim turns to its yaw, and the strike is launched as the computer launches it.
  std::string expertTurn() {
    game::mainScript& g = game();
    if (!expertBoard_) expertBoard_ = g.makeBoardSimulator();
    const game::ExpertPlan plan = game::searchShot(*expertBoard_, g.expertRequest(), {});
    engine::Vector3 spot = g.cueBallObj->position();
    spot.x = plan.strikerX;
    g.cueBallObj->setPosition(spot);
    g.cueParentObjTransform->setPosition(spot);
    aimAlong(plan.yaw);
    run(2);
    const int strikes = g.strikeCount;
    // The computer's launch: no human bank factor.
    g.aiPlaying = true;
    g.hitTheBall(plan.power);
    g.aiPlaying = false;
    run(1);
    if (g.strikeCount == strikes && !g.bGameOver) return turnState("the expert did not strike");
    return "";
  }

  void aimAlong(float yaw) {
    game::mainScript& g = game();
    g.inputToRotValue.x = yaw;
    g.inputToRotTarget.x = yaw;
    g.cueRotValueX = yaw;
    g.cueParentObjTransform->setEulerAngles({0.0f, yaw, 0.0f});
  }

  // One of the bot's turns: place, aim, set the power, strike.
  std::string botTurn() {
    game::mainScript& g = game();
    // A spot on the baseline, and a coin of its own to aim at (or, with none, straight up
    // the board).
    // Solo modes are played at the black coins.
    const int own = g.modeType == game::mainScript::SOLO ? 9 : 9 * int(game::mainScript::currentTurn);
    float aimX = 0.0f;
    float aimZ = own == 0 ? 14.0f : -14.0f;
    std::vector<int> targets;
    for (int k = own; k < own + 9; ++k) {
      if (g.ballsArray[std::size_t(k)]->activeSelf()) targets.push_back(k);
    }
    if (!targets.empty()) {
      const int k = targets[std::size_t(std::uniform_int_distribution<int>(
          0, int(targets.size()) - 1)(bot_))];
      const engine::Vector3 p = g.ballsArray[std::size_t(k)]->position();
      aimX = p.x;
      aimZ = p.z;
    }
    // A random spot; when that lies over a coin, the next spots along the baseline.
    const float first = uniform(-8.0f, 8.0f);
    for (int attempt = 0; attempt < 34; ++attempt) {
      const float x = attempt == 0 ? first : -8.25f + 0.5f * float(attempt - 1);
      dragStrikerTo(x);
      run(20);
      if (g.strikerPlaceble) break;
    }
    const engine::Vector3 s = g.cueBallObj->position();
    const float yaw = std::atan2(aimX - s.x, aimZ - s.z) * 57.29578f;
    swipeToYaw(yaw);
    run(40);  // the meter slides back in after the placement
    const float power = uniform(0.3f, 0.9f);
    tap(uiPoint("Canvas/InGame/PowerMeters/Parent/SetPower/Slider/Handle Slide Area", power));
    const int strikes = g.strikeCount;
    tap(uiPoint("Canvas/InGame/PowerMeters/Parent/SetPower/StrikeBtn"));
    run(1);
    if (g.strikeCount == strikes && !g.bGameOver) {
      return turnState("the bot's tap on STRIKE did not strike");
    }
    return "";
  }

  void tap(engine::Vector2 at) {
    frameWith([&](engine::Input& in) { in.touchDown(kFinger, at); });
    frameWith([&](engine::Input& in) { in.touchUp(kFinger); });
  }

  void dragStrikerTo(float x) {
    game::mainScript& g = game();
    const engine::Vector3 from = g.cueBallObj->position();
    const engine::Vector2 a = screenOf(from);
    const engine::Vector2 b = screenOf({x, from.y, from.z});
    frameWith([&](engine::Input& in) { in.touchDown(kFinger, a); });
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
      const engine::Vector2 p = a + (b - a) * (float(i) / float(kSteps));
      frameWith([&](engine::Input& in) { in.touchMove(kFinger, p); });
    }
    frameWith([&](engine::Input& in) { in.touchUp(kFinger); });
  }

  // Swipes across the left of the board, watching the aim as a person watches the guide,
  // until it points at yaw; a still frame before the lift, so no flick carries on.
  void swipeToYaw(float yaw) {
    game::mainScript& g = game();
    const float width = float(engine_->screenWidth());
    const float screenMul = width / game::mainScript::screenRefWidth;
    const engine::Vector2 start{width * 0.2f, float(engine_->screenHeight()) * 0.45f};
    engine::Vector2 finger = start;
    frameWith([&](engine::Input& in) { in.touchDown(kFinger, finger); });
    for (int i = 0; i < 400; ++i) {
      const float error = engine::deltaAngle(g.inputToRotTarget.x, yaw);
      if (std::fabs(error) < 0.15f) break;
      // A move of d pixels in a frame turns the aim by d * |d| / (2 * 22 * screenMul).
      const float turn = engine::clamp(error, -6.0f, 6.0f);
      const float d = std::copysign(std::sqrt(2.0f * 22.0f * screenMul * std::fabs(turn)), turn);
      if (finger.x + d < 5.0f || finger.x + d > width * 0.45f) {
        frameWith([](engine::Input&) {});
        frameWith([&](engine::Input& in) { in.touchUp(kFinger); });
        finger = start;
        frameWith([&](engine::Input& in) { in.touchDown(kFinger, finger); });
        continue;
      }
      finger.x += d;
      frameWith([&](engine::Input& in) { in.touchMove(kFinger, finger); });
    }
    frameWith([](engine::Input&) {});
    frameWith([&](engine::Input& in) { in.touchUp(kFinger); });
  }

  bool finite() {
    game::mainScript& g = game();
    const auto ok = [](const engine::Vector3& v) {
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!ok(g.cueBallObj->position()) || !ok(g.cueBallRigidbody->velocity())) return false;
    for (int k = 0; k < 19; ++k) {
      if (!ok(g.ballsArray[std::size_t(k)]->position()) ||
          !ok(g.ballsRigidbodyArray[std::size_t(k)]->velocity())) {
        return false;
      }
    }
    return true;
  }
  static constexpr int kFinger = 0;
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
  std::mt19937_64 bot_;
  FirstPlayer first_;
  std::unique_ptr<game::BoardSimulator> expertBoard_;
  int lastShooter_ = -1;
  int turnStartCoins_ = 9;
};

}  // namespace testing_support
