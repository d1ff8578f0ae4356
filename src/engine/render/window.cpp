#include "engine/render/window.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif
#include "engine/render/gl_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace engine {

namespace {

constexpr const char* kOffscreenDriver = "offscreen";

bool isInvisibleDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, kOffscreenDriver) == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Initialises SDL video, with the offscreen driver when asked (overriding SDL_VIDEODRIVER
// from the environment, which may name a display that is not there). The hint goes back to
// its default afterwards, so a later window of the process is not forced offscreen.
// Mesa's driver keeps some allocations for the life of the process, reachable from its own
// globals, and is unloaded when the display closes; from then on a leak checker can no
// longer see what refers to them and reports them as the program's. Keeping the driver
// mapped until the process exits keeps them reachable and costs nothing.
void pinGlDriver() {
#ifndef __EMSCRIPTEN__
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name != nullptr && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
          (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
#endif
}

bool initVideo(bool offscreen, std::string& error) {
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
  const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!ok) error = sdlError(offscreen ? "SDL offscreen video" : "SDL video");
  return ok;
}

void setContextAttributes() {
  SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
  // A browser offers OpenGL ES 3.0 as WebGL2; the shaders are written for it as well.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer draws into its own multisampled framebuffer (so antialiasing is the same
  // in a window, offscreen and in screenshots) and copies the result here: the window's
  // own framebuffer needs neither depth nor samples.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

}  // namespace

int softwareRasteriserThreads(unsigned cores, const char* current) {
  if (current != nullptr) return 0;
  return cores > unsigned(kMaxRasteriserThreads) ? kMaxRasteriserThreads : 0;
}

WindowCreation Window::create(const WindowSettings& settings) {
#ifndef __EMSCRIPTEN__
  // llvmpipe starts a rasteriser thread per core. Past four, handing a frame of this game's
  // size round costs more processor time than the threads save: a match at the same frame
  // rate took twice the CPU with fifteen threads as with four. Other drivers ignore it.
  if (const int threads = softwareRasteriserThreads(std::thread::hardware_concurrency(),
                                                    std::getenv("LP_NUM_THREADS"))) {
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
  }
#endif
  std::unique_ptr<Window> w(new Window());
  std::string error;
  bool offscreen = settings.headless;
  if (!initVideo(offscreen, error)) {
    if (offscreen || !settings.offscreenWhenNoDisplay) return {nullptr, error};
    offscreen = true;
    if (!initVideo(true, error)) return {nullptr, error};
  }
  w->ownsVideo_ = true;

  const int width = std::max(settings.width, 1);
  const int height = std::max(settings.height, 1);
  auto makeWindow = [&](bool hidden) {
    setContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden)
      flags |= SDL_WINDOW_HIDDEN;
    else
      flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen && !hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            width, height, flags);
  };
  w->window_ = makeWindow(offscreen);
  if (w->window_ == nullptr && !offscreen && settings.offscreenWhenNoDisplay) {
    // The display was there but refused a GL window: try once more without it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    w->ownsVideo_ = false;
    offscreen = true;
    if (!initVideo(true, error)) return {nullptr, error};
    w->ownsVideo_ = true;
    w->window_ = makeWindow(true);
  }
  if (w->window_ == nullptr) return {nullptr, sdlError("creating the window")};

  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) return {nullptr, sdlError("creating an OpenGL 3.3 core context")};
  if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0) {
    return {nullptr, sdlError("making the OpenGL context current")};
  }
  pinGlDriver();
#ifndef __EMSCRIPTEN__
  if (gl::contextVersion() < 33) {
    return {nullptr, "the OpenGL context is older than 3.3 (version " +
                         std::to_string(gl::contextVersion()) + ")"};
  }
#endif
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver != nullptr ? driver : "";
  w->offscreen_ = offscreen || isInvisibleDriver(driver);
  // A swap interval the driver refuses only costs tearing or speed; not worth failing for.
  (void)SDL_GL_SetSwapInterval(settings.vsync && !w->offscreen_ ? 1 : 0);

  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glDescription_ = std::string(version != nullptr ? version : "?") + " on " +
                      (renderer != nullptr ? renderer : "?");
  return {std::move(w), {}};
}

Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::windowId() const { return SDL_GetWindowID(window_); }

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::drawableHeight() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

void Window::setSize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

void Window::setFullscreen(bool fullscreen) {
  if (offscreen_ || window_ == nullptr) return;
  (void)SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::isFullscreen() const {
  return window_ != nullptr && !offscreen_ &&
         (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setVerticalSync(bool on) {
  if (!offscreen_) (void)SDL_GL_SetSwapInterval(on ? 1 : 0);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  if (offscreen_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::swapBuffers() {
  if (!offscreen_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
