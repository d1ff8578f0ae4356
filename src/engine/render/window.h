#pragma once
// The window (or the offscreen surface) and its OpenGL 3.3 core context.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/status.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "Carrom";
  // Window size in screen coordinates; the drawable may be larger on high-density screens.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // No window at all: an offscreen surface and context (tests, --headless, screenshots).
  bool headless = false;
  // When no display can be opened, make an offscreen context instead of failing (a window
  // that was wanted only to take a screenshot).
  bool offscreenWhenNoDisplay = false;
};

class Window;

// How many threads a software rasteriser (llvmpipe) should be told to use on a machine with
// `cores` cores when LP_NUM_THREADS holds `current` (null: unset): nothing when the user
// chose, or when its own choice (a thread a core) is already at most kMaxRasteriserThreads.
inline constexpr int kMaxRasteriserThreads = 4;
[[nodiscard]] int softwareRasteriserThreads(unsigned cores, const char* current);

struct [[nodiscard]] WindowCreation {
  std::unique_ptr<Window> window;  // null on failure
  std::string error;               // why, when window is null
};

// Owns SDL's video subsystem while it lives, and the GL context, which is current on the
// creating thread. Event polling belongs to the input layer, which reads sdlWindow() and
// windowId(); this class never pumps events. Destroy every GL user (the Renderer) first.
class Window {
 public:
  // Never crashes: failures of SDL, the display or the driver come back as an error.
  static WindowCreation create(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // For the input layer: the SDL window and the id its events carry.
  [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }
  [[nodiscard]] std::uint32_t windowId() const;

  // Current sizes, asked of SDL each call (so a resize is seen at once): the window in
  // screen coordinates and the drawable in pixels.
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  [[nodiscard]] int drawableWidth() const;
  [[nodiscard]] int drawableHeight() const;
  // Asks for a new window size (ignored in fullscreen); sizes below 1 are raised to 1.
  void setSize(int width, int height);

  // True when there is no visible window (headless, or the no-display fallback).
  [[nodiscard]] bool isOffscreen() const { return offscreen_; }
  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  [[nodiscard]] const std::string& videoDriver() const { return driver_; }
  // GL_VERSION and GL_RENDERER of the context, for logs.
  [[nodiscard]] const std::string& glDescription() const { return glDescription_; }

  // Full screen at the desktop's resolution, or back to the window. Nothing offscreen.
  void setFullscreen(bool fullscreen);
  [[nodiscard]] bool isFullscreen() const;
  // Whether a swap waits for the display's vertical sync (nothing offscreen).
  void setVerticalSync(bool on);
  // The refresh rate of the display the window is on, in hertz; 0 when unknown.
  [[nodiscard]] int refreshRate() const;

  // Shows the frame drawn into the default framebuffer (nothing to do offscreen).
  void swapBuffers();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool ownsVideo_ = false;
  std::string driver_;
  std::string glDescription_;
};

}  // namespace engine
