#pragma once
// The shared vector types and the small numeric helpers every layer uses.
//
// The world is left-handed: y is up, a positive yaw turns +z towards +x, a positive
// pitch tilts the forward axis (+z) downwards, and for a viewer looking along +z the +x
// axis is on the right. Euler angles are in degrees and applied z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}
  [[nodiscard]] constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  [[nodiscard]] Vector4 toVector() const { return {r, g, b, a}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

namespace axis {
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 forward{0, 0, 1};
}  // namespace axis

[[nodiscard]] float clamp(float v, float lo, float hi);
[[nodiscard]] int clamp(int v, int lo, int hi);
[[nodiscard]] float clamp01(float v);

// Interpolation with t clamped to 0 .. 1.
[[nodiscard]] float lerp(float a, float b, float t);
[[nodiscard]] Vector3 lerp(const Vector3& a, const Vector3& b, float t);
[[nodiscard]] Color lerp(const Color& a, const Color& b, float t);

// v - 2 (v . n) n; n is expected to be of unit length.
[[nodiscard]] Vector3 reflect(const Vector3& v, const Vector3& n);
// Inline: the physics planner calls these for every pair of bodies in every substep.
[[nodiscard]] inline Vector3 cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
[[nodiscard]] inline float dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
[[nodiscard]] inline float length(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
[[nodiscard]] inline float distance(const Vector3& a, const Vector3& b) { return length(a - b); }
// The unit vector along v, or the zero vector when v is too short to have a direction.
[[nodiscard]] Vector3 normalise(const Vector3& v);
[[nodiscard]] Vector2 normalise(const Vector2& v);

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
[[nodiscard]] float angleBetween(const Vector3& u, const Vector3& v);

// t wrapped into 0 .. m; and t bounced back and forth between 0 and length.
[[nodiscard]] float repeat(float t, float m);
[[nodiscard]] float pingPong(float t, float length);

// Shortest signed difference from current to target in degrees, in (-180, 180].
[[nodiscard]] float deltaAngle(float current, float target);

// A critically damped spring towards target. velocity is carried between calls by the
// caller; dt is the step length (the caller passes the frame delta it means).
[[nodiscard]] float smoothDamp(float current, float target, float& velocity, float smoothTime,
                               float maxSpeed, float dt);
[[nodiscard]] Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                                 float smoothTime, float maxSpeed, float dt);
[[nodiscard]] Vector2 smoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                                 float smoothTime, float maxSpeed, float dt);
[[nodiscard]] float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                    float maxSpeed, float dt);

[[nodiscard]] float degToRad(float degrees);
[[nodiscard]] float radToDeg(float radians);

// Rotation from Euler angles in degrees: z (roll) first, then x (pitch), then y (yaw).
[[nodiscard]] Quaternion eulerToQuat(const Vector3& eulerDegrees);
// The inverse of eulerToQuat, each angle in [0, 360).
[[nodiscard]] Vector3 quatToEuler(const Quaternion& q);
[[nodiscard]] Quaternion angleAxis(float degrees, const Vector3& axis);
// The rotation whose forward (+z) axis points along forward and whose up axis is as close
// to up as possible. Returns the identity when forward is zero.
[[nodiscard]] Quaternion lookRotation(const Vector3& forward, const Vector3& up = axis::up);

// Strips along a rectangle's left, top, right and bottom edges.
struct EdgeInsets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

}  // namespace engine
