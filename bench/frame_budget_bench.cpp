// The frame budget of the windowed game on the software renderer, at 1280x720:
//   BM_IdleMenuLoop: the windowed loop on the main menu with nobody touching it, one
//     second of frames at 60 a second (the game's frame, the redraw check, and a frame
//     drawn only when the picture changed), at the lowest quality a software rasteriser
//     starts at. The time of an iteration is the processor time (every thread) per second
//     of play: the share of one core the idle menu costs. Target: 100 ms.
//   BM_StartupToFirstFrame: an offscreen window and renderer, the engine, the game's
//     content and its first frame drawn and finished, saving nothing (so nothing comes
//     from a cache). BM_StartupToFirstFrameCached: the same for a game that saves and has
//     started before, its glyph atlases and music read from its cache folder.
//   BM_HeapAfterStartup: the heap the game holds once its first frame is drawn, from
//     malloc's statistics: heap_MB with the frame drawn on the software renderer (its
//     textures freed after upload, as the game's own run does; the driver's copies of them
//     are on the same heap), heap_headless_MB headless (nothing drawn, nothing freed).
//     Target for the game's own heap: 30 MB.
// The match frame at each quality is in in_game_render_bench (BM_InGameBreakFrame).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/render/redraw_check.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_draw_list.h"
#include "game/main_script.h"
#include "support/offscreen_gl_context.h"

namespace {

using game::mainScript;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / float(kFramesPerSecond);

struct Game {
  // dataDir: where the game saves and keeps its cache folder; empty saves nothing.
  explicit Game(const std::filesystem::path& dataDir = {}) {
    mainScript::resetProcessWideState();
    engine::EngineSettings settings;
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    settings.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(settings);
    content.build(*engine);
    ui.commands.reserve(256);
    ui.runs.reserve(512);
  }
  ~Game() {
    engine.reset();
    mainScript::resetProcessWideState();
  }
  // One frame of the windowed loop at `now` seconds; returns whether it was drawn.
  bool frame(engine::Renderer& renderer, engine::RedrawCheck* redraw, double now) {
    engine->step(kFrame);
    renderer.settings() = engine->renderSettings();
    engine->buildDrawList(ui);
    const engine::Camera& camera = *engine->mainCamera();
    if (redraw != nullptr && !redraw->needsDraw(engine->scene(), camera, ui, renderer.settings(),
                                                kWidth, kHeight, now)) {
      return false;
    }
    renderer.render(engine->scene(), camera, ui, kWidth, kHeight);
    // The driver draws lazily; waiting for it counts the whole frame.
    glFinish();
    if (redraw != nullptr) redraw->markDrawn();
    return true;
  }
  content::GameContent content;
  std::unique_ptr<engine::Engine> engine;
  engine::UiDrawList ui;
};

testing_support::OffscreenGl& gl() {
  static auto* made =
      new testing_support::OffscreenGl(testing_support::makeOffscreenGl(kWidth, kHeight));
  return *made;
}

void BM_IdleMenuLoop(benchmark::State& state) {
  testing_support::OffscreenGl& g = gl();
  if (!g.renderer) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  engine::Renderer& renderer = *g.renderer;
  renderer.setQuality(engine::QualityGovernor::kLevels[engine::QualityGovernor::kLowest]);
  Game game;
  engine::RedrawCheck redraw;
  double now = 0.0;
  // Past the start-up animation and the camera's settling.
  for (int i = 0; i < 6 * kFramesPerSecond; ++i, now += kFrame)
    (void)game.frame(renderer, &redraw, now);
  long drawn = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerSecond; ++i, now += kFrame) {
      drawn += game.frame(renderer, &redraw, now) ? 1 : 0;
    }
  }
  const double seconds = double(state.iterations());
  state.counters["drawn_per_second"] = double(drawn) / seconds;
  state.SetLabel("CPU time per second of play");
}
BENCHMARK(BM_IdleMenuLoop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(10);

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    testing_support::OffscreenGl g = testing_support::makeOffscreenGl(kWidth, kHeight);
    if (!g.renderer) {
      state.SkipWithError(g.error.c_str());
      return;
    }
    {
      Game game;
      (void)game.frame(*g.renderer, nullptr, 0.0);
      state.PauseTiming();
    }
    g.renderer.reset();
    g.window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same with the data folder of a game that has run before: the glyph atlases and the
// menu music come from its cache folder.
void BM_StartupToFirstFrameCached(benchmark::State& state) {
  char pattern[] = "/tmp/carrom-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path dataDir = pattern;
  const auto startOnce = [&](benchmark::State* timed) {
    testing_support::OffscreenGl g = testing_support::makeOffscreenGl(kWidth, kHeight);
    if (!g.renderer) return false;
    {
      Game game(dataDir);
      g.renderer->setCacheDirectory(game.engine->cacheDirectory());
      (void)game.frame(*g.renderer, nullptr, 0.0);
      if (timed != nullptr) {
        timed->PauseTiming();
        timed->counters["atlases_built"] = g.renderer->glyphAtlasesBuilt();
        timed->counters["atlases_cached"] = g.renderer->glyphAtlasesCached();
      }
    }
    g.renderer.reset();
    g.window.reset();
    if (timed != nullptr) timed->ResumeTiming();
    return true;
  };
  if (!startOnce(nullptr)) state.SkipWithError("no offscreen GL context");
  for (auto _ : state) {
    if (!startOnce(&state)) break;
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_StartupToFirstFrameCached)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_HeapAfterStartup(benchmark::State& state) {
  testing_support::OffscreenGl& g = gl();
  if (!g.renderer) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  g.renderer->setFreeUploadedPixels(true);
  double heapBefore = 0.0;
  double heapAfter = 0.0;
  for (auto _ : state) {
    const struct mallinfo2 before = mallinfo2();
    Game game;
    (void)game.frame(*g.renderer, nullptr, 0.0);
    const struct mallinfo2 after = mallinfo2();
    heapBefore = double(before.uordblks + before.hblkhd);
    heapAfter = double(after.uordblks + after.hblkhd);
  }
  g.renderer->setFreeUploadedPixels(false);
  state.counters["heap_MB"] = (heapAfter - heapBefore) / (1024.0 * 1024.0);
  const struct mallinfo2 before = mallinfo2();
  Game headless;
  headless.engine->step(kFrame);
  const struct mallinfo2 after = mallinfo2();
  state.counters["heap_headless_MB"] =
      double((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd)) /
      (1024.0 * 1024.0);
}
BENCHMARK(BM_HeapAfterStartup)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
