// Offscreen frames drawn by the real renderer on the real GL driver, checked pixel by pixel.

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

// Draws small 3D scenes into a 320 x 180 frame and compares the pixels read back with expected
// colours and positions. The suite makes one window and renderer, or records why it could not, and
// SetUp then skips each test. Otherwise SetUp resets the shared clear colour and ambient light and
// gives the test's own scene a camera. A test adds objects and calls draw(), which renders and
// returns a Frame; near() compares single pixels and find() locates a patch of colour.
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
    // Rows are packed at four bytes a pixel, so (2, 2) in a 320-wide frame starts at byte (2 * 320
    // + 2) * 4 = 2568. Nothing checks the bounds: x and y must lie inside the frame.
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Rgb toRgb(const Color& c) {
  // Scales 0..1 to 0..255 and rounds: kClear becomes (51, 102, 153). Alpha is dropped.
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

std::string describe(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

const Color kClear{0.2f, 0.4f, 0.6f, 1.0f};

Material unlit(const Color& c) {
  Material m;
  m.baseColor = c;
  m.unlit = true;
  return m;
}

// One window and renderer for the whole suite: making a GL context is the slow part.
class RenderGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WindowSettings ws;
    ws.headless = true;
    ws.width = kWidth;
    ws.height = kHeight;
    WindowCreation w = Window::create(ws);
    if (!w.window) {
      // Returning here leaves renderer_ null, which is what SetUp tests for; the text becomes the
      // skip message.
      skipReason_ = new std::string("no offscreen OpenGL 3.3 context: " + w.error);
      return;
    }
    RendererCreation r = Renderer::create();
    if (!r.renderer) {
      skipReason_ = new std::string("renderer cannot start: " + r.error);
      return;
    }
    // Ownership moves to the static pointers only once both objects exist, so they are either both
    // set or both null.
    window_ = w.window.release();
    renderer_ = r.renderer.release();
  }

  static void TearDownTestSuite() {
    // The renderer goes before the window whose GL context it was made with. After a skipped suite
    // these pointers are null, and deleting null does nothing.
    delete renderer_;
    delete window_;
    delete skipReason_;
    renderer_ = nullptr;
    window_ = nullptr;
    skipReason_ = nullptr;
  }

  void SetUp() override {
    // GTEST_SKIP returns from SetUp, and the test body does not run, so camera_ is never used
    // while null.
    if (renderer_ == nullptr) GTEST_SKIP() << (skipReason_ ? *skipReason_ : "no renderer");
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
    // The mesh is passed by pointer, so the caller's Mesh must stay alive for as long as the scene
    // is drawn.
    o.addComponent<MeshRenderer>(mesh, material);
    return o;
  }

  Frame draw(int width = kWidth, int height = kHeight) {
    renderer_->render(scene_, *camera_, ui_, width, height);
    Frame f;
    const Status s = renderer_->readPixels(f.rgba, f.width, f.height);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function returning a Frame.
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

TEST_F(RenderGl, ClearedFrameHasTheClearColourEverywhere) {
  const Frame f = draw();
  ASSERT_EQ(f.width, kWidth);
  ASSERT_EQ(f.height, kHeight);
  // Counting gives one failure with a total instead of up to 57,600 separate ones.
  int wrong = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) wrong += near(f.at(x, y), toRgb(kClear), 1) ? 0 : 1;
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(renderer().stats().msaaSamples, 0);
}

TEST_F(RenderGl, LitRedBoxInFrontOfTheCameraIsRedAtTheCentre) {
  const Mesh box = meshes::box({2, 2, 2});
  Material red;
  red.baseColor = Color(1, 0, 0);
  // A highlight from the white light would add green and blue and could break the limits of 10
  // below.
  red.specularStrength = 0.0f;
  addMesh("Box", &box, red, {0, 0, 6});
  GameObject& sun = scene_.createObject("Sun");
  sun.addComponent<Light>(Color::white(), 0.8f);
  sun.setEulerAngles({30, 20, 0});
  const Frame f = draw();
  const Rgb centre = f.at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 100) << describe(centre);
  EXPECT_LT(centre.g, 10) << describe(centre);
  EXPECT_LT(centre.b, 10) << describe(centre);
  // A pixel near the corner must still be background, so a frame filled with red does not pass.
  EXPECT_TRUE(near(f.at(2, 2), toRgb(kClear), 1)) << describe(f.at(2, 2));
}


// Centroid (top-left pixel origin) of the pixels near a colour; count 0 when none.
struct Blob {
  int count = 0;
  float x = 0.0f;
  float y = 0.0f;
};

Blob find(const Frame& f, const Rgb& colour, int tolerance = 8) {
  Blob b;
  double sx = 0.0, sy = 0.0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (near(f.at(x, y), colour, tolerance)) {
        ++b.count;
        // Sums pixel centres: columns 10 and 11 give (10.5 + 11.5) / 2 = 11, the edge between
        // them.
        sx += x + 0.5;
        sy += y + 0.5;
      }
  // Avoids dividing by zero. An empty blob stays at (0, 0), so callers must check count before
  // using the position.
  if (b.count > 0) {
    b.x = float(sx / b.count);
    b.y = float(sy / b.count);
  }
  return b;
}

// The world is left-handed: a camera at (0, 10, -20) looking along +z must see +x on the
// right of the picture and +y at the top, and the projection must agree with
// worldToScreenPoint (whose y counts from the bottom).
TEST_F(RenderGl, LeftHandedWorldShowsPlusXOnTheRightAndPlusYAtTheTop) {
  // At height 10 the view axis passes midway between the markers at y = 13 and y = 7.
  camera_->gameObject().setPosition({0, 10, -20});
  camera_->gameObject().setEulerAngles({0, 0, 0});
  struct Case {
    const char* what;
    Vector3 position;
    bool right;   // centroid right of the centre (else left)
    bool top;     // centroid above the centre (else below)
  };
  const Case cases[] = {
      {"x = +5, above the axis", {5, 13, 0}, true, true},
      {"x = -5, above the axis", {-5, 13, 0}, false, true},
      {"x = +5, below the axis", {5, 7, 0}, true, false},
      {"x = -5, below the axis", {-5, 7, 0}, false, false},
  };
  const Mesh box = meshes::box({2, 2, 2});
  GameObject& marker = addMesh("Marker", &box, unlit(Color(1, 0, 0)), {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    marker.setPosition(c.position);
    const Frame f = draw();
    const Blob red = find(f, {255, 0, 0});
    // Stops the test here, since the (0, 0) of an empty blob would read as left and top.
    ASSERT_GT(red.count, 20);
    EXPECT_EQ(red.x > kWidth / 2.0f, c.right) << red.x;
    EXPECT_EQ(red.y < kHeight / 2.0f, c.top) << red.y;
    const Vector3 expected = camera_->worldToScreenPoint(c.position);
    // Two pixels of slack: the box has depth, so under perspective its outline is not centred
    // exactly on its projected centre.
    EXPECT_NEAR(red.x, expected.x, 2.0f);
    EXPECT_NEAR(red.y, kHeight - expected.y, 2.0f);
    // z is the distance along the view direction, from the camera at -20 to the marker at 0.
    EXPECT_NEAR(expected.z, 20.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace engine
