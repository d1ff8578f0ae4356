#pragma once
// A fixture for tests that draw with the real renderer offscreen: one hidden window and
// renderer per test suite (making a GL context is the slow part), a frame read back as
// pixels, and a skip, not a failure, where no OpenGL 3.3 context can be made.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace testing_support {

struct Rgb {
  int r, g, b;
};

class OffscreenGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::WindowSettings ws;
    ws.headless = true;
    ws.width = 1280;
    ws.height = 720;
    engine::WindowCreation w = engine::Window::create(ws);
    if (!w.window) {
      skipReason_ = new std::string("no offscreen OpenGL 3.3 context: " + w.error);
      return;
    }
    engine::RendererCreation r = engine::Renderer::create();
    if (!r.renderer) {
      skipReason_ = new std::string("renderer cannot start: " + r.error);
      return;
    }
    window_ = w.window.release();
    renderer_ = r.renderer.release();
    pinGlDriver();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    delete skipReason_;
    renderer_ = nullptr;
    window_ = nullptr;
    skipReason_ = nullptr;
  }

  void SetUp() override {
    if (renderer_ == nullptr) GTEST_SKIP() << (skipReason_ ? *skipReason_ : "no renderer");
  }

  // Reads the last frame drawn; it must be width x height.
  void readBack(int width, int height) {
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->readPixels(pixels_, w, h).ok());
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    width_ = width;
  }

  // The colour of a window pixel of the last frame read back, origin top-left.
  [[nodiscard]] Rgb at(int x, int y) const {
    const std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  static inline engine::Window* window_ = nullptr;
  static inline engine::Renderer* renderer_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  int width_ = 0;

 private:
  // Mesa keeps allocations reachable only from its own globals; keeping the driver mapped
  // until exit keeps the leak checker able to see them.
  static void pinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
          const char* name = info->dlpi_name;
          if (name != nullptr &&
              (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
            (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          }
          return 0;
        },
        nullptr);
  }
};

}  // namespace testing_support
