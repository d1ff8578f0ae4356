// The engine's frame with a 200-object scene and a 50-element canvas, headless: how long a
// frame takes and how many heap allocations it makes once the scene has settled.

#include "engine/app/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builders.h"
#include "engine/ui/ui_draw_list.h"
#include "support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// Scaling by the frame's delta time makes the turn independent of frame rate: at 1/60 s a step it
// is 30 / 60 = 0.5 per frame.
struct Spinner : Behaviour {
  void update() override {
    gameObject().rotate(axis::up, 30.0f * engine().clock().deltaTime());
  }
};

void buildScene(Engine& engine) {
  Scene& scene = engine.scene();
  for (int i = 0; i < 200; ++i) {
    GameObject& o = scene.createObject("object" + std::to_string(i));
    // Twenty columns by ten rows, 1.5 apart. The integer division must happen before the cast to
    // give whole rows: i = 25 is column 5, row 1, so x = -7.5 and z = -5.5.
    o.setPosition({float(i % 20) * 1.5f - 15.0f, 3.6f, float(i / 20) * 1.5f - 7.0f});
    if (i % 10 == 0) o.addComponent<Spinner>();
    // Only the first row gets bodies; objects 0 and 10 carry a Spinner as well.
    if (i < 20) {
      o.addComponent<Rigidbody>().setFreezePositionY(true);
      o.addComponent<SphereCollider>(0.5f);
    }
  }
  Canvas& canvas = ui::makeCanvas(scene);
  engine.setCanvas(canvas);
  GameObject& root = canvas.gameObject();
  // Each pass adds one panel and one text, which makes the 50 elements. Panels fill a five-wide
  // grid: i = 7 lands at (220, -50).
  for (int i = 0; i < 25; ++i) {
    ui::makePanel(root, "panel" + std::to_string(i),
                  ui::Anchors::pinned(ui::point::topLeft, {100, 40}, {float(i % 5) * 110.0f,
                                                                      -float(i / 5) * 50.0f}),
                  Color(0.1f, 0.1f, 0.1f, 0.7f), 8.0f);
    ui::makeText(root, "text" + std::to_string(i),
                 ui::Anchors::pinned(ui::point::topRight, {200, 40}, {0, -float(i) * 20.0f}),
                 "Score <color=#ffaa00>120</color>", 20.0f);
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine{EngineSettings{}};
  buildScene(engine);
  // Kept outside the loop so that its buffers' capacity carries over from frame to frame.
  UiDrawList list;
  list.commands.reserve(128);
  list.runs.reserve(256);
  // Settle: first frames start behaviours and size every buffer.
  for (int i = 0; i < 120; ++i) {
    engine.step(1.0f / 60.0f);
    engine.buildDrawList(list);
  }
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    // A new counter each iteration, read before the totals are updated, so the count spans just
    // the step and the draw list.
    testing_support::AllocationCounter counter;
    engine.step(1.0f / 60.0f);
    engine.buildDrawList(list);
    allocations += counter.count();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(frames);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
