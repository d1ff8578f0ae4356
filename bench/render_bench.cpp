// Frame cost of the renderer at 1280x720 offscreen: a board-sized scene of 200 pieces and
// blocks with one light, under a 50-element UI with text. Target: 60 frames/s or more.
//
// Parts: 0 the whole frame, 1 the 3D scene alone, 2 the UI alone, 3 neither (clearing,
// resolving and presenting); msaa: samples per pixel.
// CARROM_BENCH_SCREENSHOT=file.png saves the last whole 4x frame, to look at what was measured.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "support/allocation_counter.h"

namespace {

using namespace engine;

// Window, camera viewport and every render call take their size from this pair, so the picture's
// proportions stay right when it is changed.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A warm maple square with a faint grain, made here so the bench needs no content layer.
Texture makeGrain() {
  Texture t(256, 256);
  auto& px = t.mutablePixels();
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // The outer sine is scaled to 0..1, which keeps the bytes below in range: red runs from 205
      // to 230. The inner sine bends the stripes by up to 3 radians, 20 pixels along x at 0.15
      // radians a pixel.
      const float grain =
          0.5f + 0.5f * std::sin(float(x) * 0.15f + std::sin(float(y) * 0.05f) * 3.0f);
      std::uint8_t* p = &px[std::size_t(y * 256 + x) * 4];
      p[0] = std::uint8_t(205 + 25 * grain);
      p[1] = std::uint8_t(165 + 20 * grain);
      p[2] = std::uint8_t(110 + 15 * grain);
      p[3] = 255;
    }
  return t;
}

// Materials, mesh renderers and iconSprite hold the addresses of members in here, so a BenchWorld
// must stay where it was built. The window stands before the renderer, so destruction would take
// the renderer first.
struct BenchWorld {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  Scene scene;
  Camera* camera = nullptr;
  Mesh coin = meshes::cylinder(0.5f, 0.35f, 40, {true, 0.06f});
  Mesh striker = meshes::cylinder(0.69f, 0.42f, 48, {true, 0.08f});
  Mesh block = meshes::box({1.5f, 1.0f, 1.5f});
  Mesh board = meshes::box({30.0f, 1.0f, 30.0f});
  Mesh shadow = meshes::disc(0.6f, 24);
  Texture grain = makeGrain();
  Texture icon{64, 64};
  Sprite iconSprite{&icon};
  UiDrawList ui;
  // Changed every frame like a game's: a running clock and pieces on the move.
  std::array<char, 32> clock{};
  // Index into ui.runs of the "Time" label's run, whose text the benchmark loop rewrites on each
  // frame.
  std::size_t clockRun = 0;
  std::vector<GameObject*> moving;
  // Filled when the window or the renderer could not be made; renderer is then null, which is what
  // BM_RenderFrame tests.
  std::string error;
};

// Returns a world even on failure, but then one with only the error set and no camera or objects,
// so a caller must check renderer before using the rest.
BenchWorld* makeWorld() {
  auto* w = new BenchWorld();
  WindowSettings ws;
  ws.headless = true;
  ws.width = kWidth;
  ws.height = kHeight;
  WindowCreation made = Window::create(ws);
  if (!made.window) {
    w->error = made.error;
    return w;
  }
  w->window = std::move(made.window);
  // BM_RenderFrame draws through a renderer of its own with the sample count under test; this one
  // tells it whether creation works at all.
  RendererCreation r = Renderer::create();
  if (!r.renderer) {
    w->error = r.error;
    return w;
  }
  w->renderer = std::move(r.renderer);

  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // 31.5 is the middle of pixels 0 to 63. Distances above 18 and below 26 from it are opaque;
      // everything else has alpha 0.
      const bool ring = std::abs(std::hypot(x - 31.5, y - 31.5) - 22) < 4;
      w->icon.setPixel(x, y, 255, 255, 255, ring ? 255 : 0);
    }

  Scene& s = w->scene;
  GameObject& cam = s.createObject("Camera");
  cam.setPosition({0, 24, -22});
  cam.setEulerAngles({48, 0, 0});
  w->camera = &cam.addComponent<Camera>();
  w->camera->setViewportSize(kWidth, kHeight);
  GameObject& sun = s.createObject("Sun");
  sun.setEulerAngles({60, 15, 0});
  sun.addComponent<Light>(Color(1.0f, 0.95f, 0.85f), 0.9f);

  Material boardMaterial;
  boardMaterial.texture = &w->grain;
  boardMaterial.specularStrength = 0.3f;
  GameObject& board = s.createObject("Board");
  // With meshes centred on their position, the board's top lies at 3.5. A coin 0.35 thick
  // therefore sits at 3.675, a block 1 high at 4.0, and the shadows at 3.51, just clear of the
  // surface.
  board.setPosition({0, 3.0f, 0});
  board.addComponent<MeshRenderer>(&w->board, boardMaterial);

  // 199 more objects: coins in three colours with their shadows, a few blocks and a striker.
  const Color colours[] = {{0.93f, 0.89f, 0.80f}, {0.12f, 0.10f, 0.09f}, {0.75f, 0.08f, 0.12f}};
  Material shadowMaterial;
  shadowMaterial.baseColor = Color(0, 0, 0, 0.35f);
  shadowMaterial.unlit = true;
  shadowMaterial.transparent = true;
  // Starts at 1 for the board. Ten values of i add 19 objects, ten pieces and nine shadows, so i =
  // 0 to 99 bring the count to 191, and the loop ends after i = 104.
  int objects = 1;
  for (int i = 0; objects < 200; ++i) {
    // Twelve columns 2.2 apart, wider than the 1.5 of a block, so pieces do not overlap.
    const float x = float(i % 12) * 2.2f - 12.0f;
    const float z = float(i / 12) * 2.2f - 12.0f;
    const bool isBlock = i % 10 == 9;
    Material m;
    m.baseColor = colours[i % 3];
    m.specularStrength = 0.5f;
    m.shininess = 48.0f;
    GameObject& o = s.createObject("Piece" + std::to_string(i));
    o.setPosition({x, isBlock ? 4.0f : 3.675f, z});
    o.setEulerAngles({0, float(i * 17 % 360), 0});
    o.addComponent<MeshRenderer>(isBlock ? &w->block : (i == 0 ? &w->striker : &w->coin), m);
    // i = 0, 5, up to 100: 21 pieces. Blocks have i ending in 9, so none of them is picked.
    if (i % 5 == 0) w->moving.push_back(&o);
    ++objects;
    // The count is tested again because a piece can be the 200th object itself: i = 104 is, and
    // gets no shadow.
    if (!isBlock && objects < 200) {
      GameObject& sh = s.createObject("Shadow" + std::to_string(i));
      sh.setPosition({x, 3.51f, z});
      sh.addComponent<MeshRenderer>(&w->shadow, shadowMaterial);
      ++objects;
    }
  }

  // 50 UI elements: a panel, a row of buttons with labels, meters, icons and HUD text.
  UiDrawList& ui = w->ui;
  static const char* kLabels[] = {
      "Play vs Computer", "2 Players", "Challenges", "Time Trial", "Practice",
      "Settings",         "Rules",     "Stats",      "About",      "Time 0.00"};
  // The calls below add one panel, ten buttons, ten labels, 19 icons and ten meters: 50 commands.
  auto add = [&](UiDrawCommand c) { ui.commands.push_back(c); };
  UiDrawCommand panel;
  panel.rect = {40, 40, 420, 640};
  panel.color = Color(0.1f, 0.11f, 0.13f, 0.8f);
  panel.cornerRadius = 18;
  add(panel);
  for (int i = 0; i < 10; ++i) {
    UiDrawCommand button;
    button.rect = {70, 70 + float(i) * 60, 360, 50};
    button.color = i == 0 ? Color(0.95f, 0.65f, 0.2f) : Color(0.25f, 0.27f, 0.3f, 0.9f);
    button.cornerRadius = 12;
    add(button);
    UiDrawCommand label;
    label.kind = UiDrawCommand::Kind::Text;
    label.rect = button.rect;
    label.fontSize = 22;
    label.bold = true;
    // Taken before the push below, so it is the index of the run about to be added.
    label.firstRun = int(ui.runs.size());
    label.runCount = 1;
    if (i == 9) w->clockRun = ui.runs.size();
    ui.runs.push_back({kLabels[i], Color::white()});
    add(label);
  }
  for (int i = 0; i < 19; ++i) {
    UiDrawCommand icon;
    icon.rect = {520 + float(i % 10) * 70, 40 + float(i / 10) * 70, 56, 56};
    icon.sprite = &w->iconSprite;
    icon.color = Color(1, 1, 1, 0.9f);
    icon.fill = FillMethod::Radial360;
    // Fills go from 1/19 to a full circle and rotations from 0 to 180 degrees, so the icons differ
    // in shape.
    icon.fillAmount = float(i + 1) / 19.0f;
    icon.rotation = float(i) * 10.0f;
    add(icon);
  }
  for (int i = 0; i < 10; ++i) {
    UiDrawCommand meter;
    meter.rect = {1220, 200 + float(i) * 40, 30, 30};
    meter.color = Color(0.2f, 0.8f, 0.4f);
    meter.fill = FillMethod::Vertical;
    meter.fillAmount = float(i) / 10.0f;
    // The clip spans y from 180 to 480. Meters 0 to 6 end at 470 or above; the last three start at
    // 480 or below, wholly outside it.
    meter.clip = {1200, 180, 70, 300};
    add(meter);
  }
  return w;
}

BenchWorld& world() {
  // Built on the first call and kept until the process ends. All runs share it, so moved pieces
  // carry their positions into the next run, and a failed setup is reported by each run.
  static BenchWorld* w = makeWorld();
  return *w;
}

// The benchmark arguments carry these as integers, so their order fixes the part numbers seen in
// the run names.
enum class Part { Everything, SceneOnly, UiOnly, ClearOnly };

// Arguments: which part of the frame, and the samples per pixel of the 3D pass.
void BM_RenderFrame(benchmark::State& state) {
  BenchWorld& w = world();
  if (!w.renderer) {
    state.SkipWithError(("no offscreen renderer: " + w.error).c_str());
    return;
  }
  const auto part = Part(state.range(0));
  RendererSettings settings;
  settings.msaaSamples = int(state.range(1));
  // The sample count is a creation setting, so each run needs a new renderer. The benchmark
  // library may call this function several times to settle the iteration count; creation and
  // warm-up stay outside the timed loop.
  RendererCreation made = Renderer::create(settings);
  if (!made.renderer) {
    state.SkipWithError(made.error.c_str());
    return;
  }
  Renderer& renderer = *made.renderer;
  const Scene empty;
  const UiDrawList noUi;
  const bool withScene = part == Part::Everything || part == Part::SceneOnly;
  const bool withUi = part == Part::Everything || part == Part::UiOnly;
  const Scene& scene = withScene ? w.scene : empty;
  const UiDrawList& ui = withUi ? w.ui : noUi;
  // Warm up: uploads, atlases and shader compilation belong to the first frames.
  for (int i = 0; i < 3; ++i) renderer.render(scene, *w.camera, ui, kWidth, kHeight);
  // Drains the GPU work of the warm-up, which would otherwise be charged to the first timed
  // iteration.
  glFinish();
  std::optional<testing_support::AllocationCounter> counter(std::in_place);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // Sixty frames count as one second: frame 125 gives "Time 2.05". The longest text an int can
    // produce fits the 32 bytes, so length never passes the buffer's end.
    const int length =
        std::snprintf(w.clock.data(), w.clock.size(), "Time %d.%02d", frame / 60, frame % 60);
    w.ui.runs[w.clockRun].text = std::string_view(w.clock.data(), std::size_t(length));
    for (GameObject* o : w.moving) {
      Vector3 p = o->localPosition();
      // The sine drives the step, not the position. Within a run the offset swings between about 0
      // and 0.4 and comes back every 63 frames or so, which keeps pieces near their places however
      // long the run.
      p.x += 0.02f * std::sin(float(frame) * 0.1f);
      o->setLocalPosition(p);
    }
    renderer.render(scene, *w.camera, ui, kWidth, kHeight);
    // The driver draws lazily; waiting for it makes each iteration a whole frame.
    glFinish();
  }
  // Read and closed before the counters below are filled, since adding entries to that map
  // allocates too.
  const long allocations = counter->count();
  counter.reset();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
  state.counters["objects_drawn"] =
      renderer.stats().opaqueDrawn + renderer.stats().transparentDrawn;
  state.counters["ui_quads"] = renderer.stats().uiQuads;
  state.counters["ui_draws"] = renderer.stats().uiDraws;
  state.counters["msaa"] = renderer.stats().msaaSamples;
  const char* path = std::getenv("CARROM_BENCH_SCREENSHOT");
  // Each matching call overwrites the file, so the last one stays. A failed save is only printed;
  // the measurement stands.
  if (path != nullptr && part == Part::Everything && settings.msaaSamples == 4) {
    if (Status s = renderer.saveScreenshot(path); !s)
      std::fprintf(stderr, "%s\n", s.message().c_str());
  }
}
// Wall time is used because a thread waiting in glFinish may spend little CPU time of its own.
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"part", "msaa"})
    ->Args({int(Part::Everything), 4})
    ->Args({int(Part::Everything), 0})
    ->Args({int(Part::SceneOnly), 4})
    ->Args({int(Part::UiOnly), 4})
    ->Args({int(Part::ClearOnly), 4})
    ->Args({int(Part::ClearOnly), 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
