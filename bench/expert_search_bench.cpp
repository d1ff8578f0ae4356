// The EXPERT strength's thinking, headless on the real board: one shot played out on the
// board simulator, and whole decisions (every candidate placed, aimed, played out and
// scored) over seeded positions, timed in CPU time of the thread that runs them. Reports
// the median, the 90th percentile and the longest decision, and shots played out per
// decision. Building the game happens outside the measurements.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/main_script.h"
#include "game/opponent/expert_search.h"

namespace {

using game::mainScript;

constexpr float kFrame = 1.0f / 60.0f;

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A live match against EXPERT, the computer to move, with seeded layouts of its board.
class Board {
 public:
  Board() {
    mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.headless = true;
    engine_ = std::make_unique<engine::Engine>(settings);
    content_.build(*engine_);
    run(40);
    mainScript& g = game();
    g.setGameMode(mainScript::CLASSIC);
    g.setModeType(mainScript::SINGLE_PLAYER);
    g.startNewGame();
    for (int i = 0; i < 900 && !g.tossDone; ++i) run(1);
    g.aiStopTurn();
    mainScript::currentTurn = game::PLAYER_2;
    simulator_ = g.makeBoardSimulator();
  }
  ~Board() {
    simulator_.reset();
    engine_.reset();
    mainScript::resetProcessWideState();
  }
  mainScript& game() { return *mainScript::instance; }
  game::BoardSimulator& simulator() { return *simulator_; }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step(kFrame);
  }

  // Some of the nineteen pieces scattered clear of each other and of the pockets, the
  // first strike of the rack already made.
  void scatter(std::mt19937& rng) {
    mainScript& g = game();
    std::uniform_real_distribution<float> across(-10.5f, 10.5f);
    std::uniform_int_distribution<int> count(4, 19);
    const int n = count(rng);
    std::vector<engine::Vector3> laid;
    for (int k = 0; k < 19; ++k) {
      engine::GameObject* piece = g.ballsArray[std::size_t(k)];
      piece->setActive(false);
      if (int(laid.size()) >= n) continue;
      for (int attempt = 0; attempt < 50; ++attempt) {
        const engine::Vector3 p{across(rng), 3.6f, across(rng)};
        bool clear = std::fabs(p.x) + std::fabs(p.z) < 19.0f;
        for (const engine::Vector3& q : laid) clear = clear && engine::distance(p, q) > 1.05f;
        if (!clear) continue;
        piece->setActive(true);
        piece->setPosition(p);
        g.ballsRigidbodyArray[std::size_t(k)]->setVelocity(engine::Vector3(0.0f));
        laid.push_back(p);
        break;
      }
    }
    g.strikeCount = 1;
    g.ballsPottedArray = {0, 0};
    run(1);
  }

 private:
  content::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::BoardSimulator> simulator_;
};

// What the frame pays for the search: the copy of the board, made once per game on the
// main thread, and each decision's capture of the board and start of the worker thread.
void BM_CopyOfTheBoard(benchmark::State& state) {
  Board board;
  for (auto _ : state) benchmark::DoNotOptimize(board.game().makeBoardSimulator());
}
BENCHMARK(BM_CopyOfTheBoard)->Unit(benchmark::kMillisecond);

void BM_SearchStartOnTheFrame(benchmark::State& state) {
  Board board;
  game::ExpertPlanner planner(board.game().makeBoardSimulator());
  for (auto _ : state) {
    planner.begin(board.game().expertRequest(), {});
    state.PauseTiming();
    (void)planner.take();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SearchStartOnTheFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_OneShotPlayedOut(benchmark::State& state) {
  Board board;
  std::mt19937 rng(11u);
  board.scatter(rng);
  const game::ExpertRequest request = board.game().expertRequest();
  const game::SimShot shot{{0.0f, request.strikerY, request.baselineZ}, 180.0f, 1.0f};
  long steps = 0;
  for (auto _ : state) {
    const game::ShotOutcome& o = board.simulator().play(request.board, shot, request.rules);
    steps += o.steps;
    benchmark::DoNotOptimize(o.pocketedCount);
  }
  state.counters["steps_per_shot"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_OneShotPlayedOut)->Unit(benchmark::kMillisecond);

void BM_Decision(benchmark::State& state) {
  Board board;
  std::mt19937 rng(5u);
  const int positions = int(state.range(0));
  std::vector<double> cpu;
  long simulations = 0;
  for (auto _ : state) {
    for (int i = 0; i < positions; ++i) {
      state.PauseTiming();
      board.scatter(rng);
      const game::ExpertRequest request = board.game().expertRequest();
      state.ResumeTiming();
      const double from = threadCpuSeconds();
      const game::ExpertPlan plan = game::searchShot(board.simulator(), request, {});
      cpu.push_back(threadCpuSeconds() - from);
      simulations += plan.simulations;
    }
  }
  std::sort(cpu.begin(), cpu.end());
  const auto at = [&](double q) { return cpu[std::size_t(q * double(cpu.size() - 1))]; };
  state.counters["median_cpu_s"] = at(0.5);
  state.counters["p90_cpu_s"] = at(0.9);
  state.counters["max_cpu_s"] = cpu.back();
  state.counters["shots_per_decision"] = double(simulations) / double(cpu.size());
  double total = 0.0;
  for (const double c : cpu) total += c;
  state.counters["cpu_ms_per_shot"] = simulations > 0 ? 1000.0 * total / double(simulations) : 0.0;
}
BENCHMARK(BM_Decision)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
