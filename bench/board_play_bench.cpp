// Play on the real board, headless: the opening break of the full rack at full power, from
// the strike until everything rests, timed against the game time it simulates; and the
// frames of that break while the pieces move, with the heap allocations each one makes.
// Building the game and reaching live play happen outside the measurements.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "support/allocation_counter.h"
#include "support/bullet_allocations.h"


namespace {

using game::mainScript;

constexpr float kFrame = 1.0f / 60.0f;
// Longest a break may take to come to rest: the game's own limit for a shot.
constexpr int kRestFrames = 15 * 60;
constexpr float kBreakPower = 1.0f;



class Board {
 public:
  Board() {
    mainScript::resetProcessWideState();
    content_.build(engine_);
    frames(40);
    game().playerNames = {"Asha", "Ravi"};
    game().setGameMode(mainScript::CLASSIC);
    game().setModeType(mainScript::TWO_PLAYER);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.step(kFrame);
  }
  [[nodiscard]] mainScript& game() { return *mainScript::instance; }
  [[nodiscard]] engine::Engine& engine() { return engine_; }

  // Lays the rack anew and runs until play is live, then puts the striker on player 1's
  // baseline centre aimed straight up the board at the rack's centre. False when play
  // never went live.
  [[nodiscard]] bool rack() {
    mainScript& g = game();
    g.startNewGame();
    for (int i = 0; i < 900 && !g.tossDone; ++i) frames(1);
    // The rest before the announcement ended is handled.
    frames(2);
    const engine::Vector3 spot = g.baselineCentre(game::PLAYER_1);
    g.cueBallObj->setPosition(spot);
    g.cueParentObjTransform->setPosition(spot);
    // Yaw 0 looks along +z, from the baseline through the centre.
    g.inputToRotValue.x = 0.0f;
    g.inputToRotTarget.x = 0.0f;
    g.cueRotValueX = 0.0f;
    g.cueParentObjTransform->setEulerAngles({0.0f, 0.0f, 0.0f});
    // The guide predicts the contact along the aim.
    frames(2);
    return g.tossDone && mainScript::ballIsStanding && g.strikeCount == 0;
  }

  // The pieces on the board moving faster than the rest speed, the striker left out.
  [[nodiscard]] int movingPieces() {
    int moving = 0;
    for (int k = 0; k < mainScript::TOTAL_BALLS_COUNT; ++k) {
      if (!game().ballsArray[std::size_t(k)]->activeSelf()) continue;
      const engine::Rigidbody* body = game().ballsRigidbodyArray[std::size_t(k)];
      if (engine::length(body->velocity()) > mainScript::BALL_STANDING_VEL) ++moving;
    }
    return moving;
  }

  // Strikes and runs until everything rests; the game seconds it took, or -1 when the
  // pieces were still moving at the limit or the striker never met the rack.
  [[nodiscard]] float breakToRest() {
    const float struck = engine_.clock().time();
    game().hitTheBall(kBreakPower);
    for (int i = 0; i < kRestFrames; ++i) {
      engine_.step(kFrame);
      if (mainScript::ballIsStanding) {
        return game().firstBallTouched ? engine_.clock().time() - struck : -1.0f;
      }
    }
    return -1.0f;
  }

 private:
  // Declared before the engine: the scene points into it until the engine is gone.
  content::GameContent content_;
  engine::Engine engine_{engine::EngineSettings{}};  // in-memory store, headless
};

void BM_OpeningBreakToRest(benchmark::State& state) {
  Board board;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!board.rack()) {
      state.SkipWithError("play never went live");
      break;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const float rest = board.breakToRest();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rest < 0.0f) {
      state.SkipWithError("the break missed the rack or never came to rest");
      break;
    }
    gameSeconds += double(rest);
  }
  const double breaks = double(state.iterations());
  state.counters["game_seconds_to_rest"] = gameSeconds / breaks;
  state.counters["wall_ms_per_break"] = 1000.0 * wallSeconds / breaks;
  // Target: at most 1/200, a break simulated 200 times faster than it plays.
  state.counters["wall_per_game"] = gameSeconds > 0.0 ? wallSeconds / gameSeconds : 0.0;
}
BENCHMARK(BM_OpeningBreakToRest)->Unit(benchmark::kMillisecond);

// One frame (physics steps and the frame routine) per iteration, over the frames of
// successive breaks from the strike until the pieces rest; laying each rack is left out.
// The strike itself, made between frames here, is counted apart, and so is the frame in
// which the pieces come to rest and the next shot is armed.
void BM_BreakFrameWhilePiecesMove(benchmark::State& state) {
  Board board;
  // One whole break first, so buffers that grow to what a break needs have grown.
  if (!board.rack() || board.breakToRest() < 0.0f) {
    state.SkipWithError("the warm-up break did not come to rest");
    return;
  }
  long strikeAllocations = 0;
  long movingAllocations = 0;
  long restAllocations = 0;
  long movingFrames = 0;
  long breaks = 0;
  long rests = 0;
  long moving = 0;
  long allMoving = 0;
  bool resting = true;
  for (auto _ : state) {
    if (resting) {
      state.PauseTiming();
      if (!board.rack()) {
        state.SkipWithError("play never went live");
        break;
      }
      {
        testing_support::AllocationCounter counter;
        board.game().hitTheBall(kBreakPower);
        strikeAllocations += counter.count();
      }
      ++breaks;
      state.ResumeTiming();
    }
    long allocations = 0;
    {
      testing_support::AllocationCounter counter;
      board.engine().step(kFrame);
      allocations = counter.count();
    }
    resting = mainScript::ballIsStanding;
    if (resting) {
      restAllocations += allocations;
      ++rests;
      continue;
    }
    movingAllocations += allocations;
    ++movingFrames;
    const int now = board.movingPieces();
    moving += now;
    if (now == mainScript::TOTAL_BALLS_COUNT) ++allMoving;
  }
  const auto per = [](long count, long of) { return of > 0 ? double(count) / double(of) : 0.0; };
  // Target: 0 while the pieces move.
  state.counters["allocs_per_frame"] = per(movingAllocations, movingFrames);
  state.counters["frames"] = double(movingFrames);
  state.counters["moving_pieces"] = per(moving, movingFrames);
  state.counters["frames_all_19_moving"] = double(allMoving);
  state.counters["allocs_per_strike"] = per(strikeAllocations, breaks);
  state.counters["allocs_at_rest"] = per(restAllocations, rests);
}
BENCHMARK(BM_BreakFrameWhilePiecesMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
