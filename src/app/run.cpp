#include "app/run.h"

#include "app/app_identity.h"
#include "app/command_line.h"
#include "app/frame_stats.h"
#include "app/main_loop.h"
#include "app/page_test_hooks.h"
#include "content/game_content.h"
#include "content/shell/house_ads.h"
#include "content/shell/shell_scenes.h"
#include "game/shell/ad_manager.h"
#include "engine/app/engine.h"
#include "engine/app/frame_pacer.h"
#include "engine/input/input_script_player.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/redraw_check.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/store/store.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_dump.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace app {

namespace {

void say(const std::string& message) { std::fprintf(stderr, "carrom: %s\n", message.c_str()); }

bool writeText(const std::string& path, const std::string& text) {
  if (path == "-") {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                         std::fputc('\n', stdout) != EOF;
    return std::fflush(stdout) == 0 && written;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  return bool(out);
}

// The frame rate the application asks for is a cap: the loop sleeps only what is left of
// the frame's share of a second, so a slow frame is never made slower.
}  // namespace

int run(int argc, const char* const* argv) {
  ParseOutcome outcome = parseCommandLine(argc, argv);
  if (outcome.kind == ParseOutcome::Kind::Help || outcome.kind == ParseOutcome::Kind::Version) {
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
    ws.title = std::string(kWindowTitle);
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
    engine::RendererSettings rs;
    rs.fontPath = std::string(kFontRegular);
    rs.boldFontPath = std::string(kFontBold);
    // A software rasteriser cannot afford the full picture at first: AUTO starts a window
    // on it low. A headless screenshot is one frame, drawn in full.
    rs.startCheap = options.quality == engine::QualitySetting::Low ||
                    (options.quality == engine::QualitySetting::Auto && !window->isOffscreen() &&
                     engine::isSoftwareRasteriser(window->glDescription()));
    // The game's textures are drawn by this renderer alone: their CPU copies can go.
    rs.freeUploadedPixels = true;
    engine::RendererCreation made = engine::Renderer::create(rs);
    if (!made.renderer) {
      say("cannot start the renderer: " + made.error);
      return 1;
    }
    renderer = std::move(made.renderer);
    // Only a screenshot reads a window's frame back.
    renderer->setComposeInWindow(!window->isOffscreen() && options.screenshotPath.empty());
  }
  const bool windowed = window && !window->isOffscreen();

  engine::EngineSettings settings;
  settings.headless = !windowed;
  // Without --seed the command line drew the seed from the clock; it is printed, window
  // or not, so that the run can be replayed with --seed.
  settings.seed = options.seed;
  settings.identity = {std::string(kApplicationId), std::string(kStoreAddress)};
  // The store stays in memory until the script has been checked against the scene.
  engine::DataDirLocation dataDir{options.dataDir, !options.dataDirNotDefault};
  if (dataDir.path.empty()) dataDir = engine::defaultDataDir(kDataDirName);
  settings.screenWidth = window ? window->drawableWidth() : options.windowWidth;
  settings.screenHeight = window ? window->drawableHeight() : options.windowHeight;
  if (options.seedFromClock) {
    std::fprintf(stderr, "carrom: seed %llu\n", static_cast<unsigned long long>(settings.seed));
  }

  engine::Engine eng(settings);
  content::addShellScenes(eng);
  // A window opens on the splash; a headless run starts in the game, frame 0 being the
  // game's first frame, unless it asks for the splash.
  const bool splash = options.splash || (windowed && !options.skipSplash);
  if (std::string problem = eng.loadScene(splash ? content::kSplashScene : content::kGameScene);
      !problem.empty()) {
    say(problem);
    return 1;
  }
  // A script is checked against the real scene and operation table before any frame runs.
  // Its paths are the game scene's: behind a splash that scene is built first (the splash
  // still plays its whole animation before it shows).
  if (!options.inputScript.empty()) {
    const engine::Scene* checked = &eng.scene();
    const engine::CommandRegistry* operations = &eng.commands();
    if (splash) {
      eng.loadSceneAsync(content::kGameScene);
      if (std::string problem = eng.finishLoading(); !problem.empty()) {
        say(problem);
        return 1;
      }
      checked = eng.loadingScene();
      operations = eng.loadingCommands();
    }
    if (auto error = options.inputScript.validate(
            [&](std::string_view path) { return checked->find(path) != nullptr; }, *operations)) {
      say(options.inputFile.string() + ": " + error->message);
      return 2;
    }
  }
  if (!options.eventsPath.empty()) {
    if (!eng.eventLog().open(options.eventsPath)) {
      say("cannot write events to " + options.eventsPath);
      return 1;
    }
    eng.eventLog().begin("scene").field("name", eng.activeSceneName());
    eng.eventLog().commit();
  }
  if (!dataDir.usual) say("saved data lives in " + dataDir.path.string());
  eng.openStore(dataDir.path);
  // What the renderer makes the same way on every run is kept beside the saved data, in
  // a folder of its own, where the game saves at all.
  if (renderer) renderer->setCacheDirectory(eng.cacheDirectory());
  // Notices may arrive later (the sound device opens while the first frames are made).
  std::size_t noticesSaid = 0;
  const auto sayNewNotices = [&] {
    for (; noticesSaid < eng.notices().size(); ++noticesSaid) say(eng.notices()[noticesSaid]);
  };
  sayNewNotices();

  // One ad manager for the whole run, whichever scene shows. A headless run draws no ads
  // and pauses nothing for them, but paces and logs every request.
  content::HouseAdProvider houseAds(eng, windowed);
  game::AdManager adManager(eng, houseAds, settings.seed);
  adManager.enabled = !options.noAds && eng.store().getInt(kAdsSettingKey, 1) != 0;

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

  // A window is paced to the target frame rate and draws only frames that differ from
  // the one on screen; headless runs go as fast as they can and draw only the last frame.
  engine::SteadyPacerClock pacerClock;
  engine::FramePacer pacer(pacerClock);
  engine::RedrawCheck redraw;
  std::optional<engine::QualityGovernor> governor;
  if (renderer) {
    governor.emplace(options.quality, windowed && renderer->softwareRasteriser());
    renderer->setQuality(governor->quality());
  }
  if (windowed) eng.application().setDisplayRefreshRate(window->refreshRate());

  const auto renderFrame = [&](bool always) {
    renderer->settings() = eng.renderSettings();
    eng.buildDrawList(drawList);
    const engine::Camera* camera = eng.mainCamera();
    if (camera == nullptr) return;
    const double start = pacerClock.now();
    if (!always && !redraw.needsDraw(eng.scene(), *camera, drawList, renderer->settings(),
                                     eng.screenWidth(), eng.screenHeight(), start)) {
      return;
    }
    renderer->render(eng.scene(), *camera, drawList, eng.screenWidth(), eng.screenHeight());
    if (windowed) window->swapBuffers();
    redraw.markDrawn();
    const double budget = 1.0 / double(eng.application().targetFrameRate());
    if (governor->frameDrawn(pacerClock.now() - start, budget)) {
      renderer->setQuality(governor->quality());
    }
  };

  bool systemPointerHidden = false;
  bool verticalSync = true;
  // SDL holds the screen saver off from the window's start; the game's wish decides now.
  bool screenMaySleep = !eng.application().screenMaySleep();
  Uint64 lastTicks = SDL_GetPerformanceCounter();
  const double tickSeconds = 1.0 / double(SDL_GetPerformanceFrequency());
  exposeToTestPage(pageTestHooks(eng));
  FrameStats frameStats;
  int frame = 0;
  runMainLoop([&] {
    if (options.frames && frame >= *options.frames) return false;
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
      if (sdlInput->windowSizeChanged() || sdlInput->windowExposed()) redraw.invalidate();
      if (sdlInput->quitRequested()) eng.application().quit();
      if (sdlInput->fullscreenToggled()) window->setFullscreen(!window->isFullscreen());
      if (sdlInput->focusLost()) eng.application().reportFocusLost();
      sdlInput->clearFrameFlags();
    }
    actions.clear();
    for (const engine::ScriptEvent& event :
         player.playFrame(frame, eng.input(), float(eng.screenHeight()))) {
      actions.push_back(engine::uiActionOf(event));
    }
    const double stepStart = pacerClock.now();
    const std::string problem = eng.runFrame(actions);
    const double stepEnd = pacerClock.now();
    sayNewNotices();
    if (!problem.empty()) say("frame " + std::to_string(frame) + ": " + problem);
    const engine::Application& app = eng.application();
    // In a window the game shows these in its message box.
    if (!windowed) {
      while (eng.hasLateNotice()) say(eng.takeLateNotice());
    }
    if (windowed && app.systemPointerHidden() != systemPointerHidden) {
      systemPointerHidden = app.systemPointerHidden();
      SDL_ShowCursor(systemPointerHidden ? SDL_DISABLE : SDL_ENABLE);
    }
    if (windowed && app.verticalSync() != verticalSync) {
      verticalSync = app.verticalSync();
      window->setVerticalSync(verticalSync);
    }
    // A match keeps the screen awake; menus and pauses let it sleep.
    if (windowed && app.screenMaySleep() != screenMaySleep) {
      screenMaySleep = app.screenMaySleep();
      if (screenMaySleep) {
        SDL_EnableScreenSaver();
      } else {
        SDL_DisableScreenSaver();
      }
    }

    const bool lastFrame = (options.frames && frame + 1 == *options.frames) || app.quitRequested();
    if (renderer && windowed) {
      renderFrame(false);
      frameStats.add(stepEnd - stepStart, pacerClock.now() - stepStart,
                     1.0 / double(app.targetFrameRate()));
#ifndef __EMSCRIPTEN__
      // A page is paced by the browser's display refresh; sleeping there would stall it.
      pacer.setTargetFrameRate(app.targetFrameRate());
      pacer.endFrame();
#endif
    } else if (renderer && lastFrame) {
      renderFrame(true);
    }
    if (app.quitRequested()) return false;
    ++frame;
    return true;
  });

  eng.settleNotices();
  sayNewNotices();
  int exitCode = 0;
  if (options.frameStats) {
    if (!windowed) {
      say("--frame-stats: a headless run has no frames to time");
    } else {
      say(frameStats.summary());
      const engine::QualityLevel& q = governor->quality();
      say("quality at exit: level " + std::to_string(governor->level()) + " of " +
          std::to_string(engine::QualityGovernor::kLowest) + " (" +
          std::to_string(q.msaaSamples) + "x multisampling, scene at " +
          std::to_string(int(std::lround(q.resolutionScale * 100.0f))) + " %" +
          (q.cheapShading ? ", cheap shading)" : ")"));
    }
  }
  if (!eng.eventLog().flush()) {
    say("cannot write events to " + options.eventsPath + ": some were lost");
    exitCode = 1;
  }
  if (!options.screenshotPath.empty() && renderer) {
    if (auto status = renderer->saveScreenshot(options.screenshotPath.string()); !status) {
      say("cannot write the screenshot: " + status.message());
      exitCode = 1;
    }
  }
  if (!options.dumpStatePath.empty()) {
    engine::JsonWriter writer;
    content::writeGameState(eng, writer);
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
