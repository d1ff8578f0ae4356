/*
 * Computes the scalar, vector and rotation helpers from their arguments alone, with no shared
 * state; only the smoothing functions write back, through the velocity reference. Angle smoothing
 * runs through repeat and deltaAngle into the scalar spring, while the two vector springs share
 * one template. eulerToQuat and quatToEuler rely on the same rotation order, so a change to one
 * needs the matching change in the other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * clamp01(t); }
Color lerp(const Color& a, const Color& b, float t) {
  const float k = clamp01(t);
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.a + (b.a - a.a) * k};
}

// With v = (1, -1, 0) and n = (0, 1, 0) the dot product is -1, so 2n is added and the result is
// (1, 1, 0).
Vector3 reflect(const Vector3& v, const Vector3& n) { return v - 2.0f * glm::dot(v, n) * n; }

Vector3 normalise(const Vector3& v) {
  const float len = length(v);
  // Below this a direction is noise; callers treat the zero vector as "no direction".
  return len > 1e-5f ? v / len : Vector3(0.0f);
}

Vector2 normalise(const Vector2& v) {
  const float len = std::sqrt(glm::dot(v, v));
  return len > 1e-5f ? v / len : Vector2(0.0f);
}

float angleBetween(const Vector3& u, const Vector3& v) {
  // The product is formed in double because two squared lengths of 1e20 would overflow a float.
  const double denominator =
      std::sqrt(double(glm::dot(u, u)) * double(glm::dot(v, v)));
  if (denominator < 1e-15) return 0.0f;
  // Rounding can push the quotient of parallel vectors just past 1, where acos gives NaN.
  const double cosine = std::clamp(double(glm::dot(u, v)) / denominator, -1.0, 1.0);
  return float(std::acos(cosine) * 180.0 / M_PI);
}

// floor rounds down for negative t too, so repeat(-30, 360) is -30 + 360 = 330. The clamp catches
// rounding at the ends, and m must be positive.
float repeat(float t, float m) { return clamp(t - std::floor(t / m) * m, 0.0f, m); }
float pingPong(float t, float length) {
  // With length 10 and t = 13 the wrapped value is 13, and 10 - |13 - 10| = 7, already on the way
  // back.
  return length - std::fabs(repeat(t, length * 2.0f) - length);
}

float deltaAngle(float current, float target) {
  float delta = repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

namespace {

struct SpringStep {
  float omega;
  float decay;
};

SpringStep springStep(float smoothTime, float dt) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  const float st = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / st;
  const float x = omega * dt;
  // The reciprocal polynomial approximates exp(-x) and stays between 0 and 1 for x >= 0, so a long
  // step cannot make the spring blow up.
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float dt) {
  const float st = std::max(0.0001f, smoothTime);
  const SpringStep s = springStep(smoothTime, dt);
  const float maxChange = maxSpeed * st;
  // Limiting the distance limits the speed. From 0 to 10 with maxSpeed 4 and smoothTime 1, change
  // is -4, so this step aims at current - change = 4.
  const float change = clamp(current - target, -maxChange, maxChange);
  const float temp = (velocity + s.omega * change) * dt;
  velocity = (velocity - s.omega * temp) * s.decay;
  float result = current - change + (change + temp) * s.decay;
  // True when the step passed the real target, as in going from 9 to 10 and landing on 10.2; the
  // result then snaps to 10 and the spring stops.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

namespace {

template <typename V>
V smoothDampVector(const V& current, const V& target, V& velocity, float smoothTime, float maxSpeed,
                   float dt) {
  const float st = std::max(0.0001f, smoothTime);
  const SpringStep s = springStep(smoothTime, dt);
  V change = current - target;
  const float maxChange = maxSpeed * st;
  const float changeLength = std::sqrt(glm::dot(change, change));
  // Scales the whole vector rather than each component, so the limit does not bend the path.
  if (changeLength > maxChange) change = change / changeLength * maxChange;
  const V temp = (velocity + s.omega * change) * dt;
  velocity = (velocity - s.omega * temp) * s.decay;
  V result = current - change + (change + temp) * s.decay;
  // A positive dot product means the result lies beyond the target as seen from current, the
  // vector form of the overshoot test.
  if (glm::dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = V(0.0f);
  }
  return result;
}

}  // namespace

Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float dt) {
  return smoothDampVector(current, target, velocity, smoothTime, maxSpeed, dt);
}

Vector2 smoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                   float smoothTime, float maxSpeed, float dt) {
  return smoothDampVector(current, target, velocity, smoothTime, maxSpeed, dt);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float dt) {
  // Moves the target to within half a turn of current: from 350 to 10 the spring aims at 370. The
  // result is therefore not wrapped into 0 .. 360.
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed,
                    dt);
}

float degToRad(float degrees) { return degrees * float(M_PI / 180.0); }
float radToDeg(float radians) { return radians * float(180.0 / M_PI); }

Quaternion angleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degToRad(degrees), normalise(axis));
}

Quaternion eulerToQuat(const Vector3& e) {
  // A quaternion product applies its rightmost factor first, hence z, x, y.
  return angleAxis(e.y, axis::up) * angleAxis(e.x, axis::right) * angleAxis(e.z, axis::forward);
}

namespace {

float wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a tiny negative value can round up to exactly 360.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Vector3 quatToEuler(const Quaternion& q) {
  // For R = Ry * Rx * Rz: R[2][1] (column 2, row 1) = -sin(x),
  // R[2][0] = cos(x) sin(y), R[2][2] = cos(x) cos(y), R[0][1] = cos(x) sin(z), R[1][1] = cos(x) cos(z).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding may leave the element slightly outside -1 .. 1, where asin gives NaN.
  const float sinX = clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  // cos(x) is a common factor of both atan2 arguments and cancels, but near a pitch of 90 degrees
  // it vanishes and leaves only noise.
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: roll and yaw share one axis; put all of it in yaw.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {wrap360(radToDeg(x)), wrap360(radToDeg(y)), wrap360(radToDeg(z))};
}

Quaternion lookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = normalise(forward);
  if (f == Vector3(0.0f)) return Quaternion(1, 0, 0, 0);
  Vector3 r = normalise(cross(up, f));
  if (r == Vector3(0.0f)) {
    // Looking straight along up: pick any right axis perpendicular to f.
    r = normalise(cross(axis::forward, f));
    // Reached when f itself lies along the z axis, which makes the previous cross product zero
    // too.
    if (r == Vector3(0.0f)) r = axis::right;
  }
  // f and r are perpendicular unit vectors, so u needs no normalising.
  const Vector3 u = cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace engine
