// Camera matrices and screen-point conversions in the left-handed world.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

struct Pose {
  const char* what;
  Vector3 position;
  Vector3 euler;
};

const Pose kPoses[] = {
    {"player one's seat", {0, 10, -20}, {0, 0, 0}},
    {"looking down at the board", {0, 24, -22}, {48, 0, 0}},
    {"turned and rolled", {3, 5, 7}, {-20, 135, 15}},
};

class RenderCamera : public ::testing::Test {
 protected:
  RenderCamera() : object_(scene_.createObject("Camera")), camera_(object_.addComponent<Camera>()) {
    camera_.setViewportSize(1280, 720);
  }
  void place(const Pose& p) {
    object_.setPosition(p.position);
    object_.setEulerAngles(p.euler);
  }
  Scene scene_;
  GameObject& object_;
  Camera& camera_;
};

// In front of the camera is OpenGL's -z; the camera's right and up stay right and up.
TEST_F(RenderCamera, ViewMatrixMapsForwardRightAndUpToOpenGlEyeSpace) {
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.what);
    place(p);
    const Matrix4 view = camera_.viewMatrix();
    auto eye = [&](const Vector3& w) { return Vector3(view * Vector4(w, 1.0f)); };
    const Vector3 at = object_.position();
    const Vector3 ahead = eye(at + object_.forward() * 5.0f);
    const Vector3 right = eye(at + object_.right() * 2.0f);
    const Vector3 up = eye(at + object_.up() * 3.0f);
    constexpr float kTolerance = 1e-4f;
    EXPECT_NEAR(ahead.z, -5.0f, kTolerance);
    EXPECT_NEAR(ahead.x, 0.0f, kTolerance);
    EXPECT_NEAR(right.x, 2.0f, kTolerance);
    EXPECT_NEAR(up.y, 3.0f, kTolerance);
    EXPECT_NEAR(length(eye(at)), 0.0f, kTolerance);
  }
}

// A point projected to the screen lies on the ray cast back through that pixel, and the
// centre pixel casts the forward ray: the two conversions are inverses, and y counts from
// the bottom in both.
TEST_F(RenderCamera, ScreenPointsAndRaysAreInverses) {
  const Vector3 targets[] = {{5, 10, 0}, {-4, 2, 3}, {0.5f, 3.6f, 9.5f}};
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.what);
    place(p);
    for (const Vector3& target : targets) {
      const Vector3 screen = camera_.worldToScreenPoint(target);
      if (screen.z <= camera_.nearClip) continue;  // behind this camera
      const Ray ray = camera_.screenPointToRay({screen.x, screen.y});
      const Vector3 toTarget = target - ray.origin;
      const float along = dot(toTarget, ray.direction);
      EXPECT_GT(along, 0.0f);
      EXPECT_NEAR(distance(ray.pointAt(along), target), 0.0f, 1e-3f * length(toTarget));
      EXPECT_NEAR(screen.z, dot(target - object_.position(), object_.forward()), 1e-3f);
    }
    const Ray centre = camera_.screenPointToRay({640, 360});
    EXPECT_NEAR(distance(centre.direction, object_.forward()), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(centre.origin, object_.position() + object_.forward() * camera_.nearClip),
                0.0f, 1e-3f);
  }
}

TEST_F(RenderCamera, PlusXIsOnTheRightAndPlusYAtTheTopOfTheScreen) {
  place(kPoses[0]);
  const Vector3 right = camera_.worldToScreenPoint({5, 10, 0});
  const Vector3 above = camera_.worldToScreenPoint({0, 15, 0});
  EXPECT_GT(right.x, 640.0f);
  EXPECT_NEAR(right.y, 360.0f, 1e-3f);
  EXPECT_GT(above.y, 360.0f);  // bottom-left origin: up the screen is up in y
  const Ray toTheRight = camera_.screenPointToRay({1000, 360});
  EXPECT_GT(toTheRight.direction.x, 0.0f);
}

// A projection set by the game replaces the computed one for drawing and for picking,
// until it is reset.
TEST_F(RenderCamera, ProjectionOverrideIsUsedUntilReset) {
  place(kPoses[0]);
  const Matrix4 perspective = camera_.projectionMatrix();
  const Matrix4 ortho = glm::ortho(-16.0f, 16.0f, -9.0f, 9.0f, 0.3f, 100.0f);
  camera_.setProjectionMatrix(ortho);
  EXPECT_TRUE(camera_.hasProjectionOverride());
  EXPECT_EQ(camera_.projectionMatrix(), ortho);
  EXPECT_EQ(camera_.projectionMatrix(2.0f), ortho);
  // Orthographic rays are parallel to forward and start off-axis.
  const Ray corner = camera_.screenPointToRay({0, 0});
  EXPECT_NEAR(distance(corner.direction, object_.forward()), 0.0f, 1e-4f);
  EXPECT_NEAR(corner.origin.x, -16.0f, 1e-3f);
  EXPECT_NEAR(corner.origin.y, 10.0f - 9.0f, 1e-3f);
  camera_.resetProjectionMatrix();
  EXPECT_EQ(camera_.projectionMatrix(), perspective);
}

// Nonsense settings still give a finite projection.
TEST_F(RenderCamera, DegenerateSettingsStayFinite) {
  struct Case {
    float fov, nearClip, farClip;
    int width, height;
  };
  const Case cases[] = {{0, 0, 0, 0, 0}, {500, -1, -5, -3, 7}, {std::nanf(""), 1, 1, 1, 1}};
  for (const Case& c : cases) {
    camera_.fieldOfView = c.fov;
    camera_.nearClip = c.nearClip;
    camera_.farClip = c.farClip;
    camera_.setViewportSize(c.width, c.height);
    const Matrix4 m = camera_.projectionMatrix();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m[i][j]));
  }
}

}  // namespace
}  // namespace engine
