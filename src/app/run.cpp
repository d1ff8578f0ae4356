#include "app/run.h"

#include "app/command_line.h"
#include "content/game_content.h"
#include "engine/app/engine.h"
#include "engine/input/input_script_player.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/store/store.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_dump.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace app {

namespace {

void say(const std::string& message) { std::fprintf(stderr, "carrom: %s\n", message.c_str()); }

std::uint64_t seedFromClock() {
  return static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
}

bool writeText(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  return bool(out);
}

}  // namespace

int run(int argc, const char* const* argv) {
  ParseOutcome outcome = parseCommandLine(argc, argv);
  if (outcome.kind == ParseOutcome::Kind::Help) {
    std::fputs(outcome.message.c_str(), stdout);
    return 0;
  }
  if (outcome.kind == ParseOutcome::Kind::Error) {
    say(outcome.message);
    return outcome.exitCode();
  }
  const Options& options = outcome.options;
  const bool wantsPicture = !options.headless || !options.screenshotPath.empty();

  // The window comes first: its drawable size is the screen the game lays itself out for.
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  if (wantsPicture) {
    engine::WindowSettings ws;
    ws.width = options.windowWidth;
    ws.height = options.windowHeight;
    ws.fullscreen = options.fullscreen;
    ws.headless = options.headless;
    ws.offscreenWhenNoDisplay = !options.screenshotPath.empty();
    engine::WindowCreation created = engine::Window::create(ws);
    if (!created.window) {
      say("cannot open a window: " + created.error);
      return 1;
    }
    window = std::move(created.window);
    if (!options.headless && options.screenshotPath.empty() && window->isOffscreen()) {
      // A window nobody can see would run until killed: say so instead.
      say("no display to open a window on (video driver \"" + window->videoDriver() +
          "\"); use --headless to run without one");
      return 1;
    }
    engine::RendererCreation made = engine::Renderer::create({});
    if (!made.renderer) {
      say("cannot start the renderer: " + made.error);
      return 1;
    }
    renderer = std::move(made.renderer);
  }
  const bool windowed = window && !window->isOffscreen();

  engine::EngineSettings settings;
  settings.headless = !windowed;
  settings.seed = options.seedFromClock ? seedFromClock() : options.seed;
  settings.dataDir = options.dataDir.empty() ? engine::defaultDataDir() : options.dataDir;
  settings.screenWidth = window ? window->drawableWidth() : options.windowWidth;
  settings.screenHeight = window ? window->drawableHeight() : options.windowHeight;
  if (options.seedFromClock && !settings.headless) {
    std::fprintf(stderr, "carrom: seed %llu\n", static_cast<unsigned long long>(settings.seed));
  }

  // The content owns meshes, textures and clips the scene points at, so it outlives it.
  content::GameContent gameContent;
  engine::Engine eng(settings);
  gameContent.build(eng);

  // A script is checked against the real scene and operation table before any frame runs.
  if (auto error = options.inputScript.validate(
          [&](std::string_view path) { return eng.scene().find(path) != nullptr; },
          eng.commands())) {
    say(options.inputFile.string() + ": " + error->message);
    return 2;
  }
  if (!options.eventsPath.empty() && !eng.eventLog().open(options.eventsPath)) {
    say("cannot write events to " + options.eventsPath);
    return 1;
  }
  for (const std::string& notice : eng.notices()) say(notice);

  const engine::InputScriptPlayer player(options.inputScript);
  std::unique_ptr<engine::SdlInputSource> sdlInput;
  if (windowed) {
    sdlInput = std::make_unique<engine::SdlInputSource>(eng.input(), window->drawableWidth(),
                                                        window->drawableHeight());
  }
  std::vector<engine::UiAction> actions;
  actions.reserve(16);
  engine::UiDrawList drawList;
  drawList.commands.reserve(256);
  drawList.runs.reserve(512);

  const auto renderFrame = [&] {
    renderer->settings() = eng.renderSettings();
    eng.buildDrawList(drawList);
    const engine::Camera* camera = eng.mainCamera();
    if (camera == nullptr) return;
    renderer->render(eng.scene(), *camera, drawList, eng.screenWidth(), eng.screenHeight());
    if (windowed) window->swapBuffers();
  };

  bool systemPointerHidden = false;
  Uint64 lastTicks = SDL_GetPerformanceCounter();
  const double tickSeconds = 1.0 / double(SDL_GetPerformanceFrequency());
  for (int frame = 0; !options.frames || frame < *options.frames; ++frame) {
    float delta = options.frameDt;
    if (windowed) {
      const Uint64 now = SDL_GetPerformanceCounter();
      delta = float(double(now - lastTicks) * tickSeconds);
      lastTicks = now;
    }
    eng.beginFrame(delta);
    if (sdlInput) {
      sdlInput->pollEvents();
      if (sdlInput->windowSizeChanged()) {
        eng.setScreenSize(window->drawableWidth(), window->drawableHeight());
        sdlInput->setWindowSize(window->drawableWidth(), window->drawableHeight());
      }
      if (sdlInput->quitRequested()) eng.application().quit();
      sdlInput->clearFrameFlags();
    }
    actions.clear();
    for (const engine::ScriptEvent& event :
         player.playFrame(frame, eng.input(), float(eng.screenHeight()))) {
      actions.push_back(engine::uiActionOf(event));
    }
    const std::string problem = eng.runFrame(actions);
    if (!problem.empty()) say("frame " + std::to_string(frame) + ": " + problem);
    if (windowed && eng.application().systemPointerHidden() != systemPointerHidden) {
      systemPointerHidden = eng.application().systemPointerHidden();
      SDL_ShowCursor(systemPointerHidden ? SDL_DISABLE : SDL_ENABLE);
    }

    const bool lastFrame = (options.frames && frame + 1 == *options.frames) ||
                           eng.application().quitRequested();
    if (renderer && (windowed || lastFrame)) renderFrame();
    if (eng.application().quitRequested()) break;
  }

  int exitCode = 0;
  if (!options.screenshotPath.empty() && renderer) {
    if (auto status = renderer->saveScreenshot(options.screenshotPath.string()); !status) {
      say("cannot write the screenshot: " + status.message());
      exitCode = 1;
    }
  }
  if (!options.dumpStatePath.empty()) {
    engine::JsonWriter writer;
    gameContent.writeState(eng, writer);
    if (!writeText(options.dumpStatePath, writer.str())) {
      say("cannot write the state to " + options.dumpStatePath);
      exitCode = 1;
    }
  }
  if (!options.dumpUiPath.empty() && eng.canvas() != nullptr) {
    // Laid out as the last frame was, so the rects are those the player saw.
    eng.canvas()->updateLayout();
    engine::JsonWriter writer;
    engine::writeUiTree(*eng.canvas(), writer);
    if (!writeText(options.dumpUiPath, writer.str())) {
      say("cannot write the UI tree to " + options.dumpUiPath);
      exitCode = 1;
    }
  }
  return exitCode;
}

}  // namespace app
