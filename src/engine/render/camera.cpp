/*
 * Turns the pose of the camera's object and its lens settings into matrices, and uses them to go
 * from pixels to world rays and from world points to pixels. viewMatrix() takes the world to eye
 * space and projectionMatrix() takes that to clip space, where an override wins over
 * perspectiveFor(). The products are not cached, so a call sees the pose and settings of that
 * moment.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Mirrors z: the left-handed world's forward (+z) becomes OpenGL's -z.
const Matrix4 kMirrorZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));

}  // namespace

// At least one pixel each way, so that aspect() and screenPointToRay() never divide by zero.
void Camera::setViewportSize(int width, int height) {
  viewportWidth_ = std::max(width, 1);
  viewportHeight_ = std::max(height, 1);
}

float Camera::aspect() const { return float(viewportWidth_) / float(viewportHeight_); }

Matrix4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Matrix4 Camera::ownProjectionMatrix() const { return perspectiveFor(aspect()); }

Matrix4 Camera::projectionMatrix(float aspectRatio) const {
  if (projectionOverride_) return *projectionOverride_;
  return perspectiveFor(aspectRatio);
}

Matrix4 Camera::perspectiveFor(float aspectRatio) const {
  // Degenerate settings would give a matrix of NaNs; fall back to something drawable.
  const float fov = std::isfinite(fieldOfView) ? clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
  const float nearPlane = nearClip > 1e-4f ? nearClip : 1e-4f;
  // The far plane must lie beyond the near one or the depth range is empty: near 0.3 with far 0.1
  // gives far 300. NaN fails both comparisons and takes the fallbacks.
  const float farPlane = farClip > nearPlane * 1.001f ? farClip : nearPlane * 1000.0f;
  const float a = aspectRatio > 1e-4f && std::isfinite(aspectRatio) ? aspectRatio : 1.0f;
  Matrix4 m = glm::perspective(degToRad(fov), a, nearPlane, farPlane);
  if (std::isfinite(lensShift.x) && std::isfinite(lensShift.y)) {
    // Adds shift * w to clip x and y, so the shift survives the divide by w.
    for (int column = 0; column < 4; ++column) {
      // The first index is the column, so [0] and [1] are the x and y rows and [3] is the w row. A
      // shift of 0.5 moves the picture right by a quarter of the width.
      m[column][0] += lensShift.x * m[column][3];
      m[column][1] += lensShift.y * m[column][3];
    }
  }
  return m;
}

Vector3 Camera::position() const { return gameObject().position(); }
Vector3 Camera::forward() const { return normalise(gameObject().forward()); }

Matrix4 Camera::viewMatrix() const {
  const GameObject& object = gameObject();
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), object.position()) *
                                glm::mat4_cast(glm::normalize(object.rotation()));
  // The mirror comes after the inverse: a point 5 units ahead is at z = 5 in the camera's own
  // frame and at -5 in eye space.
  return kMirrorZ * glm::inverse(cameraToWorld);
}

Ray Camera::screenPointToRay(const Vector2& screenPixel) const {
  const Matrix4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
  // Pixels to the range -1 to 1: in a viewport 1280 wide, x = 640 gives 0.
  const float x = 2.0f * screenPixel.x / float(viewportWidth_) - 1.0f;
  const float y = 2.0f * screenPixel.y / float(viewportHeight_) - 1.0f;
  // Depths -1 and 1 are the near and far planes; each point needs its own divide by w.
  const Vector4 nearPoint = inverse * Vector4(x, y, -1.0f, 1.0f);
  const Vector4 farPoint = inverse * Vector4(x, y, 1.0f, 1.0f);
  const Vector3 origin = Vector3(nearPoint) / nearPoint.w;
  const Vector3 end = Vector3(farPoint) / farPoint.w;
  Vector3 direction = normalise(end - origin);
  if (direction == Vector3(0.0f)) direction = forward();
  return {origin, direction};
}

Vector3 Camera::worldToScreenPoint(const Vector3& worldPoint) const {
  const Vector4 clip = projectionMatrix() * viewMatrix() * Vector4(worldPoint, 1.0f);
  // Measured from the pose and not from clip space, so it holds under an override too.
  const float depth = dot(worldPoint - position(), forward());
  // A point in the camera's own plane has w = 0 in perspective and no place on the screen.
  if (std::fabs(clip.w) < 1e-12f) return {0.0f, 0.0f, depth};
  const float ndcX = clip.x / clip.w;
  const float ndcY = clip.y / clip.w;
  return {(ndcX + 1.0f) * 0.5f * float(viewportWidth_),
          (ndcY + 1.0f) * 0.5f * float(viewportHeight_), depth};
}

}  // namespace engine
