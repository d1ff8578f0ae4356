/*
 * Pins the conventions of the engine's vector, angle, smoothing and rotation helpers with small
 * cases worked out by hand. Angles are in degrees, and rotations are judged by where they send the
 * axis vectors rather than by quaternion components. The smoothing tests pass one velocity
 * variable through successive calls, because smoothDamp keeps its state there between steps.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

// The tolerance is absolute and applies to each component, so a failure shows which axis is off.
void expectNear(const Vector3& a, const Vector3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Math, LerpClampsItsParameter) {
  struct Case { float t; float expected; };
  // Inside the range, 0.25 gives 2 + 0.25 * 4 = 3; parameters of -1 and 3 give the end values.
  for (const Case& c : {Case{-1.0f, 2.0f}, Case{0.0f, 2.0f}, Case{0.25f, 3.0f}, Case{1.0f, 6.0f},
                        Case{3.0f, 6.0f}}) {
    EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, c.t), c.expected) << "t=" << c.t;
  }
}

TEST(Math, ReflectAndCross) {
  // The dot product with the normal is -1, so twice the normal is added and z goes from -1 to 1.
  expectNear(reflect({1, 0, -1}, {0, 0, 1}), {1, 0, 1});
  expectNear(reflect({3, 0, 4}, {1, 0, 0}), {-3, 0, 4});
  expectNear(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  // A zero vector has no direction; it must stay zero instead of becoming NaN.
  expectNear(normalise({0, 0, 0}), {0, 0, 0});
  expectNear(normalise({0, 3, 4}), {0, 0.6f, 0.8f});
}

TEST(Math, AngleBetween) {
  struct Case { Vector3 u, v; float degrees; };
  // The last two rows fix the degenerate result: vectors of zero or tiny length give 0, even
  // though the 1e-9 pair is perpendicular.
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 90.0f},   {{1, 0, 0}, {1, 0, 0}, 0.0f},
      {{1, 0, 0}, {-2, 0, 0}, 180.0f}, {{1, 0, 0}, {1, 0, 1}, 45.0f},
      {{0, 0, 0}, {1, 0, 0}, 0.0f},    {{1e-9f, 0, 0}, {0, 1e-9f, 0}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(angleBetween(c.u, c.v), c.degrees, 1e-3f);
}

TEST(Math, RepeatAndPingPong) {
  struct Case { float t, m, rep, ping; };
  // With m = 2, repeat has period 2 and pingPong period 4: 2.5 wraps to 0.5 but bounces back to
  // 1.5, and -0.5 wraps up to 1.5.
  const Case cases[] = {
      {0.5f, 2.0f, 0.5f, 0.5f}, {2.5f, 2.0f, 0.5f, 1.5f}, {-0.5f, 2.0f, 1.5f, 0.5f},
      {4.0f, 2.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(repeat(c.t, c.m), c.rep, kTol) << c.t;
    EXPECT_NEAR(pingPong(c.t, c.m), c.ping, kTol) << c.t;
  }
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
  for (float target : {10.0f, -10.0f}) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 600; ++i) {
      // Ten seconds of steps at 60 per second; the bound is checked after each one, so a brief
      // overshoot also fails.
      value = smoothDamp(value, target, velocity, 0.3f, kInfinity, 1.0f / 60.0f);
      if (target > 0) EXPECT_LE(value, target);
      else EXPECT_GE(value, target);
    }
    EXPECT_NEAR(value, target, 1e-3f);
  }
}

TEST(Math, SmoothDampFollowsTheSpringFormula) {
  // One step by hand: st 0.5, omega 4, dt 0.1, x 0.4.
  float velocity = 0.0f;
  const float result = smoothDamp(0.0f, 1.0f, velocity, 0.5f, kInfinity, 0.1f);
  // The polynomial approximates exp(x) at x = 0.4, making e about 0.670; the step then ends near
  // 0.062 with a velocity near 1.07.
  const float e = 1.0f / (1.0f + 0.4f + 0.48f * 0.16f + 0.235f * 0.064f);
  const float change = -1.0f;
  const float temp = (0.0f + 4.0f * change) * 0.1f;
  EXPECT_NEAR(velocity, (0.0f - 4.0f * temp) * e, 1e-5f);
  EXPECT_NEAR(result, 0.0f - change + (change + temp) * e, 1e-5f);
}

TEST(Math, SmoothDampRespectsMaxSpeed) {
  float velocity = 0.0f;
  // The change is limited to maxSpeed * smoothTime = 1, so the step behaves as if the
  // target were 1 away, not 100.
  float limitedVelocity = 0.0f;
  const float limited = smoothDamp(0.0f, 100.0f, velocity, 0.5f, 2.0f, 0.1f);
  const float reference = smoothDamp(0.0f, 1.0f, limitedVelocity, 0.5f, kInfinity, 0.1f);
  EXPECT_NEAR(limited, reference, 1e-5f);
}

TEST(Math, SmoothDampVectorStopsAtTarget) {
  Vector3 velocity(0.0f);
  Vector3 value(0.0f);
  const Vector3 target(3, -2, 5);
  for (int i = 0; i < 600; ++i) value = smoothDamp(value, target, velocity, 0.2f, kInfinity, 0.02f);
  expectNear(value, target, 1e-3f);
}

TEST(Math, SmoothDampAngleTakesTheShortWay) {
  float velocity = 0.0f;
  float angle = 350.0f;
  angle = smoothDampAngle(angle, 10.0f, velocity, 0.1f, kInfinity, 0.02f);
  EXPECT_GT(angle, 350.0f);  // towards 370, not back down towards 10
  for (int i = 0; i < 300; ++i) angle = smoothDampAngle(angle, 10.0f, velocity, 0.1f, kInfinity, 0.02f);
  // The angle settles near 370 because the result is not wrapped; repeat folds it back to 10.
  EXPECT_NEAR(repeat(angle, 360.0f), 10.0f, 1e-2f);
  // At exactly half a turn both directions are equally short, and the answer is +180 either way
  // round.
  EXPECT_FLOAT_EQ(deltaAngle(10.0f, 190.0f), 180.0f);
  EXPECT_FLOAT_EQ(deltaAngle(190.0f, 10.0f), 180.0f);
  EXPECT_FLOAT_EQ(deltaAngle(350.0f, 10.0f), 20.0f);
}

TEST(Math, EulerConvention) {
  // A positive yaw turns +z towards +x; a positive pitch tilts forward downwards.
  expectNear(eulerToQuat({0, 90, 0}) * axis::forward, {1, 0, 0});
  const float s = std::sqrt(0.5f);
  expectNear(eulerToQuat({45, 0, 0}) * axis::forward, {0, -s, s});
  // (x, y, 0): yaw about the vertical, then tilt about the turned right axis.
  expectNear(eulerToQuat({45, 90, 0}) * axis::forward, {s, -s, 0});
  // Pitch turns about the right axis itself, so only the yaw shows here.
  expectNear(eulerToQuat({45, 90, 0}) * axis::right, {0, 0, -1});
  // Roll is applied first, so it does not change where forward points.
  expectNear(eulerToQuat({30, 60, 77}) * axis::forward, eulerToQuat({30, 60, 0}) * axis::forward);
}

TEST(Math, EulerRoundTrip) {
  // The pitches stay within 90 degrees of level (350 counts as -10), since beyond that the same
  // rotation can be written with other angles.
  const Vector3 cases[] = {{0, 0, 0}, {32, 317, 0}, {10, 20, 30}, {350, 45, 5}, {70, 180, 0},
                           {0, 359, 0}, {80, 10, 200}};
  for (const Vector3& e : cases) {
    const Vector3 back = quatToEuler(eulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      // Compared through deltaAngle so that 359.99 and 0 count as equal.
      EXPECT_NEAR(deltaAngle(back[i], e[i]), 0.0f, 1e-2f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_GE(back.y, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
}

TEST(Math, LookRotationPointsForwardWithUpRight) {
  const Quaternion q = lookRotation({1, 0, 0});
  expectNear(q * axis::forward, {1, 0, 0});
  expectNear(q * axis::up, {0, 1, 0});
  expectNear(q * axis::right, {0, 0, -1});
  // Straight down is parallel to the up direction, which leaves the right axis undetermined, so
  // only forward is checked.
  const Quaternion down = lookRotation({0, -1, 0});
  expectNear(down * axis::forward, {0, -1, 0});
}
