#pragma once
// A perspective camera looking along its object's forward axis.
//
// The world is left-handed; OpenGL's eye space is right-handed and looks along -z. The
// view matrix does the conversion (it mirrors z), so projection matrices are ordinary
// OpenGL ones (glm::perspective, glm::ortho) and a game may blend two of them. Seen through
// the camera, the world's +x is on the right of the screen and +y at the top.

#include <optional>

#include "engine/core/math.h"
#include "engine/render/ray.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  // Vertical field of view in degrees, and the clip distances along the forward axis.
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  // Moves the picture across the viewport without turning the camera, in normalised
  // device units (2 is the viewport's width or height): an off-centre lens, so a view can
  // leave room on one side for what is drawn over it.
  Vector2 lensShift{0.0f, 0.0f};

  // The size in pixels of the image the camera draws into. The app sets it whenever the
  // window's drawable size changes; screen-point conversions use it.
  void setViewportSize(int width, int height);
  [[nodiscard]] int viewportWidth() const { return viewportWidth_; }
  [[nodiscard]] int viewportHeight() const { return viewportHeight_; }
  [[nodiscard]] float aspect() const;

  // The override when one is set, otherwise a perspective projection for the viewport's
  // aspect ratio.
  [[nodiscard]] Matrix4 projectionMatrix() const;
  // The same for another aspect ratio (the renderer uses the frame it is drawing).
  [[nodiscard]] Matrix4 projectionMatrix(float aspectRatio) const;
  // The camera's own projection for its viewport, whether or not an override is set.
  [[nodiscard]] Matrix4 ownProjectionMatrix() const;
  // Replaces the computed projection until resetProjectionMatrix(); the matrix maps OpenGL
  // eye space (looking along -z) to clip space, like glm::perspective does.
  void setProjectionMatrix(const Matrix4& m) { projectionOverride_ = m; }
  void resetProjectionMatrix() { projectionOverride_.reset(); }
  [[nodiscard]] bool hasProjectionOverride() const { return projectionOverride_.has_value(); }

  // World space to OpenGL eye space, from the object's world position and rotation (its
  // scale is ignored).
  [[nodiscard]] Matrix4 viewMatrix() const;
  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Vector3 forward() const;

  // The ray from the near plane through a pixel of the viewport. Screen pixels have their
  // origin at the bottom-left corner with y up; (0.5, 0.5) is the centre of the first pixel.
  [[nodiscard]] Ray screenPointToRay(const Vector2& screenPixel) const;
  // The pixel (bottom-left origin, y up) at which a world point appears, with z its
  // distance in front of the camera along the forward axis (negative: behind the camera,
  // where x and y mean nothing).
  [[nodiscard]] Vector3 worldToScreenPoint(const Vector3& worldPoint) const;

 private:
  [[nodiscard]] Matrix4 perspectiveFor(float aspectRatio) const;

  int viewportWidth_ = 1280;
  int viewportHeight_ = 720;
  std::optional<Matrix4> projectionOverride_;
};

}  // namespace engine
