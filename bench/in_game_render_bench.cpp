// The game as it ships, in a match at 1280x720:
//   BM_InGameBreakFrame: one whole frame during an opening break (the game's frame with its
//     physics, then the in-game view rendered offscreen with the HUD), frames per second.
//     Target: 60 or more on llvmpipe.
//   BM_InGameAimingFrame, BM_InGameBreakGameFrame: the game's frame alone, headless, with a
//     finger swiping and pinching, the guide drawn, the drag-cue scheme's stage running;
//     at rest, during a break, and through shots whose rests pass the turn. Target: no
//     heap allocation per frame.
// CARROM_BENCH_SCREENSHOT=file.png saves the last rendered break frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_draw_list.h"
#include "game/main_script.h"
#include "support/allocation_counter.h"
#include "support/offscreen_gl_context.h"

namespace {

using game::mainScript;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

struct Match {
  Match() {
    mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    engine = std::make_unique<engine::Engine>(settings);
    content.build(*engine);
    for (int i = 0; i < 60; ++i) engine->step(kFrame);
  }
  ~Match() {
    engine.reset();
    mainScript::resetProcessWideState();
  }
  mainScript& game() { return *mainScript::instance; }

  // A fresh two-player match, live, everything at rest, the guide on and the aim at the
  // pack, so that the break scatters it.
  void restart() {
    game().guideType = mainScript::LONG;
    (void)engine->commands().call("setGameMode", "0");
    (void)engine->commands().call("setModeType", "1");
    (void)engine->commands().call("startNewGame", "");
    for (int i = 0; i < 900 && !(game().tossDone && mainScript::ballIsStanding); ++i) {
      engine->step(kFrame);
    }
    const engine::Vector3 striker = game().cueBallObj->position();
    const float yaw = std::atan2(-striker.x, -striker.z) * 57.29578f;
    game().inputToRotTarget.x = yaw;
    game().inputToRotValue.x = yaw;
    for (int i = 0; i < 30; ++i) engine->step(kFrame);
  }
  void strikeTheBreak(float power = 1.2f) { game().hitTheBall(power); }
  bool pieceMoving() const { return !mainScript::ballIsStanding; }

  // One frame with a finger on the board: down, moving side to side, up, every 40 frames;
  // and a two-finger pinch every other time round.
  void frameWithTouches() {
    engine->beginFrame(kFrame);
    engine::Input& input = engine->input();
    const int phase = touchFrame_ % 40;
    const bool pinch = (touchFrame_ / 40) % 2 == 1;
    const engine::Vector2 at(640.0f + float(phase % 20) * (phase < 20 ? 6.0f : -6.0f), 420.0f);
    if (phase == 0) {
      (void)input.touchDown(0, at);
      if (pinch) (void)input.touchDown(1, at + engine::Vector2(200.0f, 0.0f));
    } else if (phase < 38) {
      (void)input.touchMove(0, at);
      if (pinch) (void)input.touchMove(1, at + engine::Vector2(200.0f + float(phase), 0.0f));
    } else if (phase == 38) {
      (void)input.touchUp(0);
      if (pinch) (void)input.touchUp(1);
    }
    ++touchFrame_;
    (void)engine->runFrame();
  }

  content::GameContent content;
  std::unique_ptr<engine::Engine> engine;

 private:
  int touchFrame_ = 0;
};

testing_support::OffscreenGl& gl() {
  static auto* made =
      new testing_support::OffscreenGl(testing_support::makeOffscreenGl(kWidth, kHeight));
  return *made;
}

void BM_InGameBreakFrame(benchmark::State& state) {
  testing_support::OffscreenGl& g = gl();
  if (!g.renderer) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  engine::Renderer& renderer = *g.renderer;
  const int level = int(state.range(0));
  renderer.setQuality(engine::QualityGovernor::kLevels[level]);
  // As the game's window draws: frames are read back only for the screenshot.
  renderer.setComposeInWindow(std::getenv("CARROM_BENCH_SCREENSHOT") == nullptr);
  Match match;
  engine::UiDrawList ui;
  ui.commands.reserve(256);
  ui.runs.reserve(512);
  const auto render = [&] {
    renderer.settings() = match.engine->renderSettings();
    match.engine->buildDrawList(ui);
    renderer.render(match.engine->scene(), *match.engine->mainCamera(), ui, kWidth, kHeight);
    // The driver draws lazily; waiting for it makes each iteration a whole frame.
    glFinish();
  };
  match.restart();
  // Warm up: uploads, atlases and shader compilation belong to the first frames.
  for (int i = 0; i < 3; ++i) render();
  match.strikeTheBreak();
  long breaks = 1;
  long movingFrames = 0;
  for (auto _ : state) {
    if (!match.pieceMoving()) {
      state.PauseTiming();
      match.restart();
      match.strikeTheBreak();
      ++breaks;
      state.ResumeTiming();
    }
    match.engine->step(kFrame);
    render();
    ++movingFrames;
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["breaks"] = double(breaks);
  state.counters["objects_drawn"] =
      renderer.stats().opaqueDrawn + renderer.stats().transparentDrawn;
  state.counters["ui_quads"] = renderer.stats().uiQuads;
  state.counters["msaa"] = renderer.stats().msaaSamples;
  state.counters["scene_height"] = renderer.stats().sceneHeight;
  if (const char* path = std::getenv("CARROM_BENCH_SCREENSHOT")) {
    if (engine::Status s = renderer.saveScreenshot(path); !s) {
      std::fprintf(stderr, "%s\n", s.message().c_str());
    }
  }
}
// By quality level, 0 (HIGH) to the lowest (LOW); the CPU time counts every thread of
// the process, the software rasteriser's included.
BENCHMARK(BM_InGameBreakFrame)
    ->DenseRange(engine::QualityGovernor::kHighest, engine::QualityGovernor::kLowest)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// keepStriking: each time everything rests, another strike of this power; a break (any
// power above 0) needs a fresh rack, so it starts a new match first.
void measureGameFrames(benchmark::State& state, Match& match, bool keepStriking, float power) {
  long allocations = 0;
  long frames = 0;
  long restFrames = 0;
  for (auto _ : state) {
    if (keepStriking && !match.pieceMoving()) {
      state.PauseTiming();
      if (power > 0.0f) match.restart();
      match.strikeTheBreak(power);
      state.ResumeTiming();
    }
    if (mainScript::ballIsStanding) ++restFrames;
    testing_support::AllocationCounter counter;
    match.frameWithTouches();
    allocations += counter.count();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(frames);
  state.counters["frames_at_rest"] = double(restFrames) / double(frames);
}

void BM_InGameAimingFrame(benchmark::State& state) {
  Match match;
  match.restart();
  // The drag scheme's stage runs every frame of a turn in that scheme.
  match.game().controlMode = {mainScript::DRAG_CUE, mainScript::DRAG_CUE};
  // Every buffer sized by a first round of the gestures.
  for (int i = 0; i < 160; ++i) match.frameWithTouches();
  measureGameFrames(state, match, false, 0.0f);
}
BENCHMARK(BM_InGameAimingFrame)->Unit(benchmark::kMicrosecond);

// Argument: the strike's power in hundredths. 120 is the break; 0 a shot that pockets
// nothing, so that every rest passes the turn and swings the camera round.
void BM_InGameBreakGameFrame(benchmark::State& state) {
  const float power = float(state.range(0)) / 100.0f;
  Match match;
  match.restart();
  match.strikeTheBreak(power);
  for (int i = 0; i < 10; ++i) match.frameWithTouches();
  measureGameFrames(state, match, true, power);
}
BENCHMARK(BM_InGameBreakGameFrame)
    ->ArgName("power")
    ->Arg(120)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
