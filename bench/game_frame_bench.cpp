// The game scene headless: how long it takes from building the scene to the end of its
// first frame (the controller's whole start-up included), and how long a frame takes on
// the main menu and in a time trial at rest, with the heap allocations each frame makes.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "game/main_script.h"
#include "support/allocation_counter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
  Game() {
    game::mainScript::resetProcessWideState();
    content.build(engine);
  }
  content::GameContent content;
  engine::Engine engine{engine::EngineSettings{}};  // in-memory store, headless
};

void BM_GameStartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto running = std::make_unique<Game>();
    running->engine.step(kFrame);
    benchmark::DoNotOptimize(game::mainScript::curScreen.data());
    state.PauseTiming();
    running.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameStartupToFirstFrame)->Unit(benchmark::kMillisecond);

void measureFrames(benchmark::State& state, Game& running) {
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    testing_support::AllocationCounter counter;
    running.engine.step(kFrame);
    allocations += counter.count();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(frames);
}

void BM_MainMenuFrame(benchmark::State& state) {
  Game running;
  // Past the start-up animation, with every buffer sized.
  for (int i = 0; i < 240; ++i) running.engine.step(kFrame);
  measureFrames(state, running);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_TimeTrialAtRestFrame(benchmark::State& state) {
  Game running;
  for (int i = 0; i < 60; ++i) running.engine.step(kFrame);
  engine::CommandRegistry& commands = running.engine.commands();
  (void)commands.call("setGameMode", "2");
  (void)commands.call("setModeType", "2");
  (void)commands.call("startNewGame", "");
  // The announcement, then play goes live and the clock runs.
  for (int i = 0; i < 600; ++i) running.engine.step(kFrame);
  measureFrames(state, running);
  state.counters["clock_running"] = game::mainScript::instance->tossDone ? 1.0 : 0.0;
}
BENCHMARK(BM_TimeTrialAtRestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
