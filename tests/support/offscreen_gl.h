#pragma once
// A fixture for tests that draw with the real renderer offscreen: one hidden window and
// renderer per test suite (making a GL context is the slow part), a frame read back as
// pixels, and a skip, not a failure, where no OpenGL 3.3 context can be made.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/offscreen_gl_context.h"

namespace testing_support {

struct Rgb {
  int r, g, b;
};

class OffscreenGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OffscreenGl gl = makeOffscreenGl(1280, 720);
    if (!gl.renderer) {
      skipReason_ = new std::string(gl.error);
      return;
    }
    window_ = gl.window.release();
    renderer_ = gl.renderer.release();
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
    if (renderer_ == nullptr) CARROM_SKIP_OR_FAIL_WITHOUT_GL(skipReason_ ? *skipReason_ : "no renderer");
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

};

}  // namespace testing_support
