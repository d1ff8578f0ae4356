#pragma once
// An offscreen window with its GL context and a renderer, for tests and benchmarks that
// draw. Making the context is the slow part: make one for a whole suite or program.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace testing_support {

struct OffscreenGl {
  std::unique_ptr<engine::Window> window;
  // Null when there is no GL: `error` says why.
  std::unique_ptr<engine::Renderer> renderer;
  std::string error;
};

// Whether a test that needs GL must fail without it (CARROM_REQUIRE_GL set to anything but
// 0, as CI sets it) instead of skipping, so a machine with no GL cannot pass the suite.
inline bool glRequired() {
  const char* value = std::getenv("CARROM_REQUIRE_GL");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

inline OffscreenGl makeOffscreenGl(int width, int height) {
  OffscreenGl gl;
  engine::WindowSettings ws;
  ws.headless = true;
  ws.width = width;
  ws.height = height;
  engine::WindowCreation w = engine::Window::create(ws);
  if (!w.window) {
    gl.error = "no offscreen OpenGL 3.3 context: " + w.error;
    return gl;
  }
  gl.window = std::move(w.window);
  engine::RendererCreation r = engine::Renderer::create();
  if (!r.renderer) {
    gl.error = "renderer cannot start: " + r.error;
    return gl;
  }
  gl.renderer = std::move(r.renderer);
  return gl;
}

}  // namespace testing_support

// In a test's SetUp: skips the test without GL, or fails it where GL is required.
#define CARROM_SKIP_OR_FAIL_WITHOUT_GL(reason)                                  \
  do {                                                                          \
    if (testing_support::glRequired()) {                                        \
      GTEST_FAIL() << "CARROM_REQUIRE_GL is set, and there is " << (reason);    \
    }                                                                           \
    GTEST_SKIP() << (reason);                                                   \
  } while (false)
