#pragma once
// The shared fixture of the renderer's GL tests: one offscreen window and renderer per test
// suite, a scene with a camera, and helpers to read back and compare pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "support/offscreen_gl_context.h"


namespace engine::render_testing {


constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Rgb {
  int r, g, b;
};

// One decoded frame, top row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Rgb at(int x, int y) const {
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline Rgb toRgb(const Color& c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

inline std::string describe(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

const Color kClear{0.2f, 0.4f, 0.6f, 1.0f};

inline Material unlit(const Color& c) {
  Material m;
  m.baseColor = c;
  m.unlit = true;
  return m;
}

// One window and renderer for the whole suite: making a GL context is the slow part.
class RenderGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing_support::OffscreenGl gl = testing_support::makeOffscreenGl(kWidth, kHeight);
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
    renderer_->settings().clearColor = kClear;
    renderer_->settings().ambient = Color(0.2f, 0.2f, 0.2f);
    GameObject& cam = scene_.createObject("Camera");
    camera_ = &cam.addComponent<Camera>();
    camera_->setViewportSize(kWidth, kHeight);
  }

  Renderer& renderer() { return *renderer_; }

  GameObject& addMesh(const char* name, const Mesh* mesh, const Material& material,
                      const Vector3& position, GameObject* parent = nullptr) {
    GameObject& o = scene_.createObject(name, parent);
    o.setPosition(position);
    o.addComponent<MeshRenderer>(mesh, material);
    return o;
  }

  // A red box lit by a sun in front of the camera, and one UI quad over the frame.
  void addLitBoxUnderAQuad(const Mesh& box, const ScreenRect& quad, const Color& colour,
                           float cornerRadius = 0.0f) {
    Material red;
    red.baseColor = Color(0.9f, 0.1f, 0.1f);
    addMesh("Box", &box, red, {0, 0, 6});
    GameObject& sun = scene_.createObject("Sun");
    sun.addComponent<Light>(Color::white(), 0.8f);
    sun.setEulerAngles({30, 20, 0});
    ui_.commands.push_back(UiDrawCommand{});
    ui_.commands.back().rect = quad;
    ui_.commands.back().clip = {0, 0, float(kWidth), float(kHeight)};
    ui_.commands.back().color = colour;
    ui_.commands.back().cornerRadius = cornerRadius;
  }

  Frame draw(int width = kWidth, int height = kHeight) {
    renderer_->render(scene_, *camera_, ui_, width, height);
    Frame f;
    const Status s = renderer_->readPixels(f.rgba, f.width, f.height);
    EXPECT_TRUE(s.ok()) << s.message();
    return f;
  }

  Scene scene_;
  Camera* camera_ = nullptr;
  UiDrawList ui_;

  static inline Window* window_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
};

struct Blob {
  int count = 0;
  float x = 0.0f;
  float y = 0.0f;
};

inline Blob find(const Frame& f, const Rgb& colour, int tolerance = 8) {
  Blob b;
  double sx = 0.0, sy = 0.0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (near(f.at(x, y), colour, tolerance)) {
        ++b.count;
        sx += x + 0.5;
        sy += y + 0.5;
      }
  if (b.count > 0) {
    b.x = float(sx / b.count);
    b.y = float(sy / b.count);
  }
  return b;
}

// The world is left-handed: a camera at (0, 10, -20) looking along +z must see +x on the
// right of the picture and +y at the top, and the projection must agree with
// worldToScreenPoint (whose y counts from the bottom).
}  // namespace engine::render_testing
